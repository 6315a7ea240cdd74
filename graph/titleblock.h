// The title block, class 21 "Symbole Titre": the framed cartouche that says what a diagram shows
// (a heading with the model's title, then rows for the project, the model and the author with
// the model's version and date). It keeps no text of its own: each time it is drawn or sized it
// reads the fields of the model shown by the editor window of its view, so it always shows the
// current values. Texts are measured at zoom 1, so the block keeps its proportions at every zoom.
#pragma once

#include "graph/symbol.h"

struct GraphWindowRecord;
struct Model;
struct Viewport;

inline constexpr char TITLE_LABEL_PROJECT[] = "Projet";
inline constexpr char TITLE_LABEL_MODEL[] = "Mod\xE8le";
inline constexpr char TITLE_LABEL_AUTHOR[] = "Auteur";
inline constexpr char TITLE_SEPARATOR[] = ": ";
inline constexpr char TITLE_LABEL_VERSION[] = "Version: ";

int titlesym_register_class();
// Null without a record or when its window shows no model. Without a rect: a block of its natural
// size at the centre of the window's view.
Symbol* titlesym_create(GraphWindowRecord* record, const Rect* rect);
Symbol* titlesym_clone(void* context, Symbol* symbol, Symbol* new_source, Symbol* new_target, int flag);
void titlesym_before_destroy(Symbol* symbol);
void titlesym_draw(Viewport* vp, Symbol* symbol);
int titlesym_natural_size(Viewport* vp, Symbol* symbol, Rect* rect);
// Fits (auto-adjust on) or redraws every title block of the model's graph in its editor window.
void titlesym_refresh_all(Model* model);
