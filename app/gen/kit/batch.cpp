// The batch request of the run and what the generators ask of it.
#include "app/gen/kit/batch.h"

#include <cstdio>
#include <cstring>

#include "app/gen/kit/line_writer.h"
#include "framework/base/path.h"

namespace {

// Keeps the one request of the run and answers the generators' questions about it. The strings and
// flags are written through the reference from batch_state, and readers go through sync_request,
// which first rebuilds g_request from them. The dialog's result and the last run's outcome are
// noted in the same state, where batch_exit_code weighs them.
BatchState g_state;
BatchRequest g_request{};

const BatchRequest& sync_request() {
    g_request.model_file = g_state.has_model ? g_state.model_file.c_str() : nullptr;
    g_request.display_name = g_state.has_display ? g_state.display_name.c_str() : nullptr;
    g_request.second_file = g_state.has_second ? g_state.second_file.c_str() : nullptr;
    g_request.batch = g_state.batch;
    g_request.calling_window = g_state.calling_window;
    return g_request;
}

int copy_out(char* out, int size, const char* text) {
    if (!out || size <= 0) return g_state.batch;
    out[0] = '\0';
    // A text is copied whole or not at all, since a cut path could name another file. The caller
    // sees this only by the empty buffer, as the answer is the flag either way.
    if (g_state.batch && text && std::strlen(text) < static_cast<std::size_t>(size))
        std::snprintf(out, static_cast<std::size_t>(size), "%s", text);
    return g_state.batch;
}

}  // namespace

// A write through this reference reaches g_request only at the next sync_request; until then a
// BatchRequest held by a caller may show old values or stale pointers.
BatchState& batch_state() { return g_state; }

const BatchRequest& batch_request() { return sync_request(); }

void batch_clear_flag() { g_state.batch = 0; }

void batch_reset() { g_state = BatchState{}; }

int batch_exit_code() {
    if (g_state.dialog_result < 0) return 1;
    if (g_state.dialog_result == 1) return 0;
    return g_state.run_failed ? 1 : 0;
}

void batch_note_dialog_result(INT_PTR result) { g_state.dialog_result = result; }

void batch_note_run(int completed) { g_state.run_failed = !completed; }

int batch_copy_display_name(char* out, int size) {
    const BatchRequest& r = sync_request();
    // A display name given as empty is not null, so it is copied as it is and the model file does
    // not replace it.
    return copy_out(out, size, r.display_name ? r.display_name : r.model_file);
}

int batch_copy_model_file(char* out, int size) { return copy_out(out, size, sync_request().model_file); }

int batch_copy_second_file(char* out, int size) {
    const BatchRequest& r = sync_request();
    if (!r.second_file || !*r.second_file) {
        if (out && size > 0) out[0] = '\0';
        return 0;
    }
    return copy_out(out, size, r.second_file) && out && *out ? 1 : 0;
}

int batch_delete_second_file(HWND owner) {
    char path[PATH_BUF_SIZE];
    if (!batch_copy_second_file(path, sizeof path)) return 0;
    (void)owner;
    return gen_delete_regular_file(path);
}

int batch_names_model_file(const char* name) {
    const BatchRequest& r = sync_request();
    if (!r.batch || !r.model_file || !name) return 0;
    char a[PATH_BUF_SIZE], b[PATH_BUF_SIZE];
    if (!path_full(a, name) || !path_full(b, r.model_file)) return 0;
    return std::strcmp(a, b) == 0 ? 1 : 0;
}
