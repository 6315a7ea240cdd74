// Print jobs on a printer DrawContext (framework/draw/printer.h): starting the document with the
// modeless abort dialog (dialog 20009) and the abort procedure, copies, pages or bands, message
// pumping so that the user can cancel, the progress counters, and ending or aborting the
// document. One job at a time: its state is program-wide, and a start while a job runs is refused.
//
// A job, in the order the callers use these steps: prn_create_dc (1); prn_start_document;
// optionally prn_set_copies; for every page and copy prn_show_progress, then on a banding printer
// prn_next_band in a loop (the page drawn into each band, prn_pump_messages between bands) until
// it answers 0, otherwise the page drawn once and prn_new_frame; stop as soon as prn_aborted or
// prn_error is set; prn_end_document; prn_release_dc.
#pragma once

#include "framework/draw/dc.h"
#include "framework/draw/rect.h"
#include "platform/types.h"

inline constexpr int PRN_ABORT_DIALOG = 20009;
inline constexpr int PRN_ABORT_DOCUMENT = 130;
inline constexpr int PRN_ABORT_PRINTER = 131;
inline constexpr int PRN_ABORT_PAGE = 132;
inline constexpr int PRN_ABORT_COPY = 133;
inline constexpr int PRN_ABORT_TOTAL = 134;
inline constexpr int PRN_ABORT_REMAINING = 135;
inline constexpr int PRN_ABORT_FIRST_LABEL = 136;  // 136-141: labels of 133-135 and their ":"
inline constexpr int PRN_ABORT_LAST_LABEL = 141;

// 1 when the document started. A failed start sets the error flag and shows the printing error
// (string 22227); the caller still ends the job with prn_end_document. 0 without the error flag,
// and nothing changed, when another job is running.
int prn_start_document(HWND owner, DrawContext* context, const char* name);
// The copies the printer will make: the request limited to 99, then what the printer grants
// (1 when it refuses). 1 for a null context.
int prn_set_copies(DrawContext* context, int copies);
// 1 and the band (device coordinates) when one is to be drawn; 0 when the page is done, the job
// was cancelled, or the band escape failed (the error flag is then set).
int prn_next_band(DrawContext* context, Rect* band);
// 1 when the page was ended; otherwise the error flag is set and the escape's answer returned.
int prn_new_frame(DrawContext* context);
// Runs the abort procedure once (nothing outside a job).
void prn_pump_messages(DrawContext* context);
// The counters of the abort dialog; 0 when none is open. A total of 0 shows the page number only.
int prn_show_progress(int total_pages, int remaining_pages, int page_count, int page_number, int copy_count,
                      int copy_number);
// Ends the document (or aborts it when cancelled; nothing after an error), enables the windows
// the job disabled, closes the abort dialog and clears the job. 1. A context that is not the
// running job's changes nothing.
int prn_end_document(HWND owner, DrawContext* context);
int prn_release_dc(DrawContext* context);

int prn_error();
void prn_set_error(int flag);
int prn_aborted();
// A job is running (between a successful or failed start and its end).
int prn_job_running();

BOOL prn_abort_proc(HDC dc, int code);
LRESULT prn_abort_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
