// The Select Objects dialog (217): an ordered selection of model objects of a few classes built
// from a list of candidates, one class at a time on the left, the selection on the right. With
// link ends, adding a link adds its ends, adding an object adds its links to objects already
// chosen, and removing an end drops the links that needed it.
#pragma once

#include <cstdint>

#include "framework/base/list.h"
#include "platform/types.h"

inline constexpr int SELOBJ_DIALOG = 217;
inline constexpr int SELOBJ_CLASS = 101;
inline constexpr int SELOBJ_AVAILABLE = 102;
inline constexpr int SELOBJ_SELECTED = 103;
inline constexpr int SELOBJ_ADD = 104;
inline constexpr int SELOBJ_ADD_ALL = 105;
inline constexpr int SELOBJ_REMOVE = 106;
inline constexpr int SELOBJ_REMOVE_ALL = 107;
inline constexpr int SELOBJ_DESCRIPTION = 108;
inline constexpr int SELOBJ_UP = 20028;
inline constexpr int SELOBJ_DOWN = 20029;
inline constexpr int SELOBJ_LABEL_MAX = 61;

struct SelectObjectsState {
    List* selection;  // owned by the run
    unsigned caption;
    int class_count;
    const std::int32_t* class_ids;
    int grouped;
    int with_link_ends;
    List* candidates;
    List* exclusions;  // may be null
};

// 1 on OK (the caller's pointer then holds the new selection, null when empty), 0 on Cancel (the
// pointer set to null). The list passed in is never changed.
int selobj_run(HWND owner, List** objects, unsigned caption, int class_count, const std::int32_t* class_ids, int grouped,
               int with_link_ends, List* candidates, List* exclusions);
LRESULT selobj_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
struct ModelObject;
// The object's code (its name when the code is empty), after its owner's and a period for a
// dependent object (a link without end 2). out holds SELOBJ_LABEL_MAX + 1 characters.
int selobj_object_label(char* out, const ModelObject* object);
