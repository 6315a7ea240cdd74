// The PDF driver: one PDF per job, written through cairo (the pages drawn by printer_pdf_page.cpp).
// Each page is as large as the device's paper (1/72 inch units); the document title goes into the
// file's metadata, never into its name.
// The file is the job's spool file (job-<n>.pdf) or the file the user chose.
#include <fcntl.h>
#include <unistd.h>

#include <cairo-pdf.h>
#include <cairo.h>

#include "platform/gdi/printer_pdf.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/filename.h"

namespace gdi::prn {

namespace {

// Streams cairo's output into fd_ through write_out(). pdf_ and fd_ are reset when released, so
// that discard() and the destructor can follow finish() without releasing anything twice.
class PdfWriter final : public JobWriter {
public:
    PdfWriter(const Device& device, const std::string& title, int fd, std::string path)
        : dpi_(device.dpi), fd_(fd), path_(std::move(path)) {
        // 254 tenths of a millimetre are an inch of 72 points, so a side of 2100 becomes 595.28.
        width_pt_ = device.paper_width() * 72.0 / 254.0;
        height_pt_ = device.paper_height() * 72.0 / 254.0;
        // cairo keeps this pointer for write_out(), so the object must stay at its address while
        // the surface lives.
        pdf_ = cairo_pdf_surface_create_for_stream(&PdfWriter::write_out, this, width_pt_, height_pt_);
        cairo_pdf_surface_set_metadata(pdf_, CAIRO_PDF_METADATA_TITLE, cp1252_to_utf8(title).c_str());
        cairo_pdf_surface_set_metadata(pdf_, CAIRO_PDF_METADATA_CREATOR, "MVQLK");
        files_.push_back(path_);
    }
    ~PdfWriter() override {
        // Destroying an unfinished surface still writes, so the file is closed after it.
        if (pdf_) cairo_surface_destroy(pdf_);
        if (fd_ >= 0) close(fd_);
    }

    bool ok() const { return pdf_ && cairo_surface_status(pdf_) == CAIRO_STATUS_SUCCESS && !failed_; }

    bool page(Page& page) override {
        if (!ok()) return false;
        cairo_t* cr = cairo_create(pdf_);
        // Dots to points: at 300 dpi a dot is 0.24 points.
        cairo_scale(cr, 72.0 / dpi_, 72.0 / dpi_);
        const bool drawn = draw_pdf_page(cr, page, fonts_);
        // Ends the PDF page; a further copy is another call with the same recorded page.
        cairo_show_page(cr);
        const bool shown = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
        cairo_destroy(cr);
        return drawn && shown && ok();
    }

    bool finish() override {
        if (!pdf_) return false;
        // Finishing writes the end of the document, so the status is asked after it and the file
        // closed last.
        cairo_surface_finish(pdf_);
        const bool done = ok();
        cairo_surface_destroy(pdf_);
        pdf_ = nullptr;
        const bool closed = close(fd_) == 0;
        fd_ = -1;
        return done && closed;
    }

    void discard() override {
        // The surface goes while fd_ is still open, as cairo may write on the way out; then the
        // file is closed and removed.
        if (pdf_) {
            cairo_surface_destroy(pdf_);
            pdf_ = nullptr;
        }
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
        platform_file_remove(path_.c_str());
        files_.clear();
    }

    const std::vector<std::string>& files() const override { return files_; }

private:
    // The error status stops cairo, and failed_ keeps the failure for ok().
    static cairo_status_t write_out(void* closure, const unsigned char* data, unsigned int length) {
        auto* self = static_cast<PdfWriter*>(closure);
        if (self->fd_ < 0 || !write_all(self->fd_, data, length)) {
            self->failed_ = true;
            return CAIRO_STATUS_WRITE_ERROR;
        }
        return CAIRO_STATUS_SUCCESS;
    }

    int dpi_;
    int fd_;
    std::string path_;
    double width_pt_ = 0, height_pt_ = 0;
    cairo_surface_t* pdf_ = nullptr;
    bool failed_ = false;
    std::vector<std::string> files_;
    PdfFonts fonts_;
};

}  // namespace

std::unique_ptr<JobWriter> open_pdf_writer(const Device& device, const std::string& title, Destination& where) {
    std::string path;
    int fd = -1;
    if (where.to_file) {
        path = where.file;
        fd = open_chosen_file(path);
    } else {
        fd = open_job_file(where, ".pdf");
        // open_job_file() has put the number into where.job, so this names the file just made.
        path = platform_spool_directory() + "/job-" + std::to_string(where.job) + ".pdf";
    }
    if (fd < 0) return nullptr;
    auto writer = std::make_unique<PdfWriter>(device, title, fd, path);
    // A surface that cairo could not set up shows here; discard() then removes the file already
    // created.
    if (!writer->ok()) {
        writer->discard();
        return nullptr;
    }
    return writer;
}

}  // namespace gdi::prn
