// Object texts: the class names, plurals and articles of the object classes, the template
// variables that the dictionary's messages use to speak of objects, and the one-line description
// of an object.
//
// Variables set here (text type): @CLSSNAME, @PLURAL, @ONE, @CONE, @THE, @CTHE, @OFTHE, @NEW,
// @THIS, @CTHIS, @CURR, @OBJTNAME, @OBJTCODE. Each string is loaded as a new text, copied into its
// variable and freed; a missing string leaves its variable as it was.
#pragma once

#include <cstdint>

struct ModelObject;

// Room that the out texts of this module need.
inline constexpr int OBJTEXT_MAX = 511;

// The article strings: indefinite, definite, "of the", new, this, current.
inline constexpr unsigned IDS_ARTICLE_BASE = 26401;

int obj_class_name(const ModelObject* object, char* out);
int obj_default_name(const ModelObject* object, char* out);
int objclass_name(std::int32_t class_id, char* out);
// The default object name of a class id.
int objclass_default_name(std::int32_t class_id, char* out);
int objclass_plural(std::int32_t class_id, char* out);
void objclass_set_article_vars(std::int32_t class_id);
void obj_set_class_vars(const ModelObject* object);
void objclass_set_class_vars(std::int32_t class_id);
void objclass_set_plural_var(std::int32_t class_id);
void obj_set_vars(const ModelObject* object);
void obj_set_name_vars(const ModelObject* object, const char* name);
void obj_set_code_vars(const ModelObject* object, const char* code);
void objclass_set_name_vars(std::int32_t class_id, const char* name);
void objclass_set_code_vars(std::int32_t class_id, const char* code);
// The description of the object (out holds OBJTEXT_MAX + 1 characters). 1; 0 for null arguments.
int obj_describe(const ModelObject* object, char* out, int with_ends);
