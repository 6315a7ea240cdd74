// Class names, articles and descriptions of dictionary objects.
#include "model/objtext.h"

#include <cstdio>
#include <cstring>

#include "framework/base/build.h"
#include "framework/base/mem.h"
#include "framework/base/tmpl.h"
#include "model/objclass.h"
#include "model/object.h"
#include "platform/kernel/codepage.h"

namespace {

// Copies a loaded string into out (OBJTEXT_MAX characters at most) and frees it; 0 when the
// string id is 0 or the string is missing.
int load_string(unsigned id, char* out) {
    if (id == 0) return 0;
    char* text = res_load_string(id);
    if (text == nullptr) return 0;
    std::snprintf(out, OBJTEXT_MAX + 1, "%s", text);
    mem_free(text);
    return 1;
}

void set_text_var(const char* name, const char* value) { tmpl_set_var(name, TV_TEXT, value); }

// Sets the variable (and its capitalised twin when one is named) from a string resource.
void set_string_var(const char* name, const char* capitalised, unsigned id) {
    char text[OBJTEXT_MAX + 1];
    if (!load_string(id, text)) return;
    set_text_var(name, text);
    if (capitalised != nullptr) {
        text[0] = char_upper(text[0]);
        set_text_var(capitalised, text);
    }
}

void append(char* out, const char* text) {
    size_t used = std::strlen(out);
    size_t n = std::strlen(text);
    if (used + n > OBJTEXT_MAX) n = OBJTEXT_MAX - used;
    std::memcpy(out + used, text, n);
    out[used + n] = '\0';
}

void describe(const ModelObject* object, char* out, bool with_ends) {
    char text[OBJTEXT_MAX + 1] = "";
    obj_class_name(object, text);
    out[0] = '\0';
    append(out, text);
    append(out, " ");
    const bool link = (object->kind & OBJ_KIND_LINK) != 0;
    ObjectRecord* end1 = link ? obj_link_end1(object) : nullptr;
    ObjectRecord* end2 = link ? obj_link_end2(object) : nullptr;
    const bool second_empty = link && static_cast<const LinkRecord*>(object)->end2 == 0;
    if (with_ends && second_empty && end1 != nullptr) {
        append(out, "\"");
        append(out, end1->name);
        append(out, "\".");
    }
    if (object->name[0] != '\0') {
        append(out, "\"");
        append(out, object->name);
        append(out, "\"");
    } else {
        char number[24];
        std::snprintf(number, sizeof number, " #%d", object->oid);
        append(out, number);
    }
    if (with_ends && end1 != nullptr && end2 != nullptr) {
        const bool english = build_english_texts() != 0;
        char part[OBJTEXT_MAX + 1];
        append(out, english ? " between " : " entre ");
        describe(end1, part, false);
        append(out, part);
        append(out, english ? " and " : " et ");
        describe(end2, part, false);
        append(out, part);
    }
}

}  // namespace

int objclass_name(std::int32_t class_id, char* out) {
    if (out == nullptr) return 0;
    out[0] = '\0';
    const ObjectClass* cls = objclass_find(class_id);
    if (cls == nullptr) return 0;
    return load_string(cls->name_string, out);
}

int objclass_default_name(std::int32_t class_id, char* out) {
    if (out == nullptr) return 0;
    out[0] = '\0';
    const ObjectClass* cls = objclass_find(class_id);
    if (cls == nullptr) return 0;
    return load_string(cls->default_name_string, out);
}

int obj_class_name(const ModelObject* object, char* out) {
    if (out != nullptr) out[0] = '\0';
    if (object == nullptr) return 0;
    return objclass_name(object->class_id, out);
}

int obj_default_name(const ModelObject* object, char* out) {
    if (out != nullptr) out[0] = '\0';
    if (object == nullptr) return 0;
    return objclass_default_name(object->class_id, out);
}

int objclass_plural(std::int32_t class_id, char* out) {
    if (out == nullptr) return 0;
    out[0] = '\0';
    const ObjectClass* cls = objclass_find(class_id);
    if (cls == nullptr) return 0;
    if (cls->plural_string != 0 && load_string(cls->plural_string, out)) return 1;
    if (!objclass_name(class_id, out)) return 0;
    size_t length = std::strlen(out);
    if (length == 0) return 1;
    if (out[length - 1] == 'y') {
        out[length - 1] = '\0';
        append(out, "ies");
    } else {
        append(out, "s");
    }
    return 1;
}

void objclass_set_article_vars(std::int32_t class_id) {
    const ObjectClass* cls = objclass_find(class_id);
    if (cls == nullptr) return;
    // Strings of one word are laid out group by group: group 1 form 1, group 1 form 0, group 0
    // form 1, group 0 form 0.
    const unsigned column = (cls->article_group ? 0u : 2u) + (cls->article_form ? 0u : 1u);
    set_string_var("@ONE", "@CONE", IDS_ARTICLE_BASE + column);
    set_string_var("@THE", "@CTHE", IDS_ARTICLE_BASE + 4 + column);
    set_string_var("@OFTHE", nullptr, IDS_ARTICLE_BASE + 8 + column);
    set_string_var("@NEW", nullptr, IDS_ARTICLE_BASE + 12 + column);
    // "this" and "current" differ by group only.
    const unsigned group = cls->article_group ? 0u : 1u;
    set_string_var("@THIS", "@CTHIS", IDS_ARTICLE_BASE + 16 + group);
    set_string_var("@CURR", nullptr, IDS_ARTICLE_BASE + 18 + group);
}

void obj_set_class_vars(const ModelObject* object) {
    if (object != nullptr) objclass_set_class_vars(object->class_id);
}

void objclass_set_class_vars(std::int32_t class_id) {
    char text[OBJTEXT_MAX + 1];
    if (objclass_name(class_id, text)) set_text_var("@CLSSNAME", text);
    objclass_set_article_vars(class_id);
}

void objclass_set_plural_var(std::int32_t class_id) {
    char text[OBJTEXT_MAX + 1];
    if (objclass_plural(class_id, text)) set_text_var("@PLURAL", text);
}

void obj_set_vars(const ModelObject* object) {
    if (object == nullptr) return;
    obj_set_class_vars(object);
    set_text_var("@OBJTNAME", object->name);
    set_text_var("@OBJTCODE", object->code);
}

void obj_set_name_vars(const ModelObject* object, const char* name) {
    if (object != nullptr) objclass_set_name_vars(object->class_id, name != nullptr ? name : object->name);
}

void obj_set_code_vars(const ModelObject* object, const char* code) {
    if (object != nullptr) objclass_set_code_vars(object->class_id, code != nullptr ? code : object->code);
}

void objclass_set_name_vars(std::int32_t class_id, const char* name) {
    if (name == nullptr) return;
    objclass_set_class_vars(class_id);
    set_text_var("@OBJTNAME", name);
}

void objclass_set_code_vars(std::int32_t class_id, const char* code) {
    if (code == nullptr) return;
    objclass_set_class_vars(class_id);
    set_text_var("@OBJTCODE", code);
}

int obj_describe(const ModelObject* object, char* out, int with_ends) {
    if (object == nullptr || out == nullptr) return 0;
    describe(object, out, with_ends != 0);
    return 1;
}
