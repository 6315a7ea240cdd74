// Times the object values dialog's write-back and Select Objects' Add All against their
// baselines, the best of RUNS runs of each. Usage: xattr_bench [VALUES] [TABLES] [RUNS]
// Prints: values, one walk over them, objvalues_apply; tables, references, completing the object
// list once, Add All with link ends (seconds).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "framework/window/bmpbtn.h"
#include "framework/window/framectl.h"
#include "model/dataset.h"
#include "model/dslist.h"
#include "model/gridbind.h"
#include "model/objclass.h"
#include "model/objdlg.h"
#include "model/object.h"
#include "model/objlist.h"
#include "model/selobjdlg.h"
#include "model/submodel.h"
#include "model/xattr.h"
#include "model/xattrdlg.h"
#include "platform/script/script.h"
#include "platform/user/user.h"
#include "model/support/xattr_dialogs.h"
#include "resources/resources.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::int32_t kModel = 30, kTable = 34, kReference = 37;
constexpr std::int32_t kClasses[] = {kTable, kReference};

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

LRESULT host_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (grid_on_row_request(w, m, wp, reinterpret_cast<GridRowRequest*>(lp))) return 1;
    return DefWindowProcA(w, m, wp, lp);
}

void register_class(std::int32_t id, int size) {
    ObjectClass cls;
    objclass_init_defaults(&cls);
    cls.class_id = id;
    cls.name_string = 3005;
    cls.default_name_string = 3005;
    cls.submodel_member = 1;
    if (size) cls.record_size = static_cast<std::int16_t>(size);
    objclass_register(&cls);
}

}  // namespace

int main(int argc, char** argv) {
    const int values = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int tables = argc > 2 ? std::atoi(argv[2]) : 2000;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
    resources_install();
    xattr_dialogs_register();
    grid_install();
    framectl_register_class(0);
    bmpbtn_register_class(0);
    register_class(kModel, 0);
    register_class(kTable, 0);
    register_class(kReference, sizeof(LinkRecord));
    Model* model = model_create(0, 0, kModel);
    ObjectRecord* object = obj_create(model, kTable);
    ExtAttrStore* store = xattr_store_create();
    xattr_store_set_owner(store, model, "Pdm");
    xattr_type_add(store, kTable, "Table", 0, 0);
    for (int i = 0; i < values; ++i) {
        ExtAttrDefinition* d = xattr_def_new(store);
        d->class_id = kTable;
        std::snprintf(d->name, sizeof d->name, "A%06d", i);
        std::strcpy(d->type_name, "(Text)");
        std::strcpy(d->default_value, "default");
    }
    WNDCLASSA wc{};
    wc.lpfnWndProc = host_proc;
    wc.lpszClassName = "BenchHost";
    RegisterClassA(&wc);
    const HWND host = CreateWindowExA(0, "BenchHost", "bench", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400, 0, 0, 0, nullptr);
    CreateWindowExA(0, kGridClassName, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, 400, 300, host, static_cast<HMENU>(101), 0,
                    nullptr);
    static constexpr DatasetColumnSpec kLayout[] = {{"", CT_ORDER, 0}, {"", CT_TEXT, 30}, {"", CT_TEXT, 20}, {"", CT_TEXT, 80},
                                                    {"", CT_TEXT, 80}, {"", CT_TEXT, 80}, {"", CT_FLAG, 1}};
    Dataset* ds = ds_create_layout(kLayout);
    ds_column(ds, 1)->display_width = 84;
    ds->sort_column = 1;
    grid_prepare(host, 101, 0, ds, 0);
    dslist_attach(host, 101, ds);
    xattrdlg_state()->class_id = kTable;
    xattrdlg_state()->object = object;

    double best_walk = 1e9, best_apply = 1e9;
    for (int run = 0; run < runs; ++run) {
        objvalues_fill(host, store);
        for (int i = 0; i < ds_row_count(ds); ++i) {
            DatasetRow* r = ds_row(ds, i);
            ds_row_set_text(r, 4, ("value " + std::to_string(run * values + i)).c_str());
            r->flags = ROW_CHANGED;
        }
        auto t0 = Clock::now();
        objvalues_apply(host, store);
        best_apply = std::min(best_apply, seconds(Clock::now() - t0));
        // The baseline: one walk over the same values, each compared with its default.
        t0 = Clock::now();
        int differ = 0;
        xattr_defs_rewind(store);
        while (ExtAttrDefinition* d = xattr_defs_next(store)) {
            xattr_values_rewind(d);
            while (ExtAttrValue* v = xattr_values_next(d)) differ += std::strcmp(v->value, d->default_value) != 0;
        }
        best_walk = std::min(best_walk, seconds(Clock::now() - t0));
        if (differ != values) std::fprintf(stderr, "unexpected: %d values differ\n", differ);
    }
    objdlg_release(host, 101);

    // Select Objects: tables and two references for each.
    std::srand(7);
    List* candidates = plist_create(0, 0);
    std::vector<ObjectRecord*> made;
    for (int i = 0; i < tables; ++i) {
        ObjectRecord* t = obj_create(model, kTable);
        obj_set_code(t, ("T" + std::to_string(i)).c_str());
        made.push_back(t);
        plist_append(candidates, t);
    }
    for (int i = 0; i < 2 * tables; ++i) {
        LinkRecord* r = obj_create_link(model, kReference, made[static_cast<std::size_t>(std::rand() % tables)],
                                        made[static_cast<std::size_t>(std::rand() % tables)]);
        obj_set_code(r, ("R" + std::to_string(i)).c_str());
        plist_append(candidates, r);
    }
    double best_complete = 1e9, best_add = 1e9;
    int chosen = 0;
    for (int run = 0; run < runs; ++run) {
        List* list = plist_create(0, 64);
        for (ObjectRecord* t : made) plist_append(list, t);
        auto t0 = Clock::now();
        objlist_complete(list, 2, kClasses, 1);
        best_complete = std::min(best_complete, seconds(Clock::now() - t0));
        list_destroy(list);
        List* selection = nullptr;
        script_load_text("dialog 217\nclick 105\nclick 1\n");
        t0 = Clock::now();
        selobj_run(0, &selection, 0, 2, kClasses, 0, 1, candidates, nullptr);
        best_add = std::min(best_add, seconds(Clock::now() - t0));
        chosen = list_count(selection);
        if (selection) list_destroy(selection);
    }
    std::printf("values %d walk %.6f apply %.6f tables %d references %d complete %.6f addall %.6f chosen %d\n", values,
                best_walk, best_apply, tables, 2 * tables, best_complete, best_add, chosen);
    list_destroy(candidates);
    DestroyWindow(host);
    xattr_store_destroy(store);
    model_destroy(model);
    model_free(model);
    return 0;
}
