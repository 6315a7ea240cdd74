// Descriptions and annotations of objects edited from the object dialogs, also for the object of
// a list's current row (see objdlg.h).
#include <cstring>
#include <string>

#include "framework/base/gtext.h"
#include "model/dslist.h"
#include "model/objdlg.h"
#include "model/object.h"
#include "model/objtext.h"
#include "model/textedit.h"
#include "platform/kernel/memory.h"

namespace {

std::string text_of(HGLOBAL block) {
    if (!block) return {};
    const auto* p = static_cast<const char*>(GlobalLock(block));
    std::string s = p ? std::string(p, strnlen(p, GlobalSize(block))) : std::string();
    GlobalUnlock(block);
    return s;
}

using Editor = int (*)(HWND, HGLOBAL*, unsigned);

// The object's text edited in place; the object is marked modified only when the text changed
// (OK on an unchanged text leaves its state as it was).
int edit_object_text(HWND owner, ModelObject* object, HGLOBAL ModelObject::*field, Editor edit, unsigned caption,
                     const char* name) {
    if (!object) return 0;
    obj_set_name_vars(object, name);
    const std::string before = text_of(object->*field);
    if (edit(owner, &(object->*field), caption) && text_of(object->*field) != before) obj_set_modified(object);
    return 1;
}

// The object of the list's current row and that row's text in the name column.
ModelObject* current_object(HWND dialog, int list_id, int name_column, char* name) {
    DatasetRow* row = dslist_current_row(dialog, list_id);
    if (!row || !row->object) return nullptr;
    ds_row_get_text(row, name_column, name, OBJDLG_NAME_BUFFER - 1);
    return static_cast<ModelObject*>(row->object);
}

}  // namespace

int objdlg_edit_description(HWND owner, ModelObject* object, unsigned caption, const char* name) {
    return edit_object_text(owner, object, &ModelObject::description, textedit_edit_description, caption, name);
}

int objdlg_edit_annotation(HWND owner, ModelObject* object, unsigned caption, const char* name) {
    return edit_object_text(owner, object, &ModelObject::annotation, textedit_edit_annotation, caption, name);
}

int objdlg_describe_current(HWND dialog, int list_id, int name_column, unsigned caption) {
    char name[OBJDLG_NAME_BUFFER] = {};
    ModelObject* object = current_object(dialog, list_id, name_column, name);
    return object ? objdlg_edit_description(dialog, object, caption, name) : 0;
}

int objdlg_annotate_current(HWND dialog, int list_id, int name_column, int flag_column, unsigned caption) {
    char name[OBJDLG_NAME_BUFFER] = {};
    ModelObject* object = current_object(dialog, list_id, name_column, name);
    if (!object) return 0;
    const bool had = object->annotation != 0;
    const int result = objdlg_edit_annotation(dialog, object, caption, name);
    const bool has = object->annotation != 0;
    if (flag_column > 0 && had != has) {
        ds_row_set_flag(dslist_current_row(dialog, list_id), flag_column, has ? 1 : 0);
        dslist_redraw_current(dialog, list_id);
    }
    return result;
}
