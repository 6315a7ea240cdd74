// The report writer's single module-level state, shared by the layout engine and the back ends.
#pragma once

#include "framework/base/stream.h"
#include "framework/draw/dc.h"
#include "report/report.h"

struct ReportState {
    HWND owner;
    char name[RPT_NAME_MAX + 1];
    int output_kind;
    int border_style;
    int destination;
    char body_face[RPT_FACE_MAX + 1];
    int body_size;
    char header_text[RPT_HEADTEXT_MAX + 1];
    char footer_text[RPT_HEADTEXT_MAX + 1];
    char head_face[RPT_FACE_MAX + 1];
    int head_size;
    char foot_face[RPT_FACE_MAX + 1];
    int foot_size;
    char output_file[RPT_FILE_SIZE];
    Stream* stream;
    DrawContext* printer;
    int copies;
    int all_pages;
    int first_page, last_page;
    int first_page_number;
    int pages_started;
    int item_counter;
    int aborted;
    PageGeometry geometry;

    // The stored report settings.
    int page_break, with_header, with_footer, list_mode, sort_by_name;
    int diagram_whole;
    int list_widths[6];

    // Layout state.
    bool open;
    bool defaults_done;
    int cursor_y;
    bool top_of_page;
    bool page_counted;
    int pending;
    bool item_start;
    ReportFrame* current;
    List queue;  // ReportFrame by value
    ReportFrame header, footer;
    bool header_present, footer_present;
};

ReportState& rpt_state();

// Bounded copy into a fixed field: at most size - 1 characters, always terminated.
void rpt_copy_field(char* field, int size, const char* text);

// A run that begins at the next tab stop moves x there while a stop is left (tab counts the stops
// taken on the line); answers the alignment it gets: the stop's kind, decimal stops drawing as left.
int rpt_run_tab_stop(const ReportFrame* frame, const ReportRun* run, int* tab, int* x);

// Resets the layout part of the state (layout.cpp).
void rpt_layout_reset();
// Frees the header, the footer and every queued frame, and the queue itself (layout.cpp).
void rpt_layout_free();
