// Where print jobs go: the spool directory and its exclusively created files, the file the user
// chose; recorded pages played by the raster code; and the writer of the PNG driver (one PNG per page in the spool directory; printing to a
// file puts the pages one below the other into the one chosen image).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/gdi/metafile.h"
#include "platform/gdi/printer_internal.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/filename.h"

namespace gdi::prn {

namespace {

// Job numbers tried before the spool directory counts as full.
constexpr int kMaxJobs = 100000;

std::string spool_path(const std::string& name) { return platform_spool_directory() + "/" + name; }

// Answers whether the spool directory can be used, making it when absent. A first failure other
// than EEXIST leads to making the Windows directory and trying once more. EEXIST does not tell a
// directory from a plain file of that name, hence the check on the first path.
bool ensure_spool_directory() {
    const std::string dir = platform_spool_directory();
    if (platform_dir_make(dir.c_str(), 0755) == 0 || errno == EEXIST) return platform_is_directory(dir.c_str());
    // The Windows directory itself may not be there yet.
    if (platform_dir_make(platform_windows_directory().c_str(), 0755) != 0 && errno != EEXIST) return false;
    return platform_dir_make(dir.c_str(), 0755) == 0 || errno == EEXIST;
}

// For the spool directory a PNG is written per page() call, so copies become files of their own;
// for a chosen file the pages stay in memory until finish(). first_fd_ holds the still empty file
// of page 1 and is -1 once that file is handed over or closed, or when printing to a file.
class PngWriter final : public JobWriter {
public:
    PngWriter(Destination where, int first_fd) : where_(std::move(where)), first_fd_(first_fd) {}
    ~PngWriter() override {
        if (first_fd_ >= 0) close(first_fd_);
    }

    bool page(Page& recorded) override {
        const Surface& page = page_raster(recorded);
        if (where_.to_file) {
            // A copy is needed, as put_page() whitens the surface for the next page.
            pages_.push_back(page);
            return true;
        }
        ++count_;
        // The descriptor leaves first_fd_ before use, so that neither discard() nor the destructor
        // closes it a second time.
        int fd = first_fd_;
        first_fd_ = -1;
        const std::string name = page_name(count_);
        if (fd < 0) fd = open_spool_file(name);
        if (fd < 0) return false;
        // Listed before the write, so that discard() also removes a file left half written.
        files_.push_back(spool_path(name));
        const std::vector<std::uint8_t> bytes = page.encode_png();
        const bool ok = write_all(fd, bytes.data(), bytes.size());
        // close() comes first in the condition: the descriptor is released even after a failed
        // write, and an error it reports counts too.
        return close(fd) == 0 && ok;
    }

    bool finish() override {
        if (!where_.to_file) {
            // The first page's file was made when the job started, to hold its number.
            if (first_fd_ >= 0) {
                close(first_fd_);
                first_fd_ = -1;
                platform_file_remove(spool_path(page_name(1)).c_str());
            }
            return true;
        }
        // The joined image is as wide as the widest page and as tall as their sum: two pages of
        // 2480 x 3508 give 2480 x 7016.
        int width = 0, height = 0;
        for (const Surface& p : pages_) {
            width = std::max(width, p.width());
            height += p.height();
        }
        // A job without pages neither creates nor empties the chosen file.
        if (pages_.empty()) return true;
        Surface all(width, height);
        int top = 0;
        for (const Surface& p : pages_) {
            for (int y = 0; y < p.height(); ++y) std::copy(p.row(y), p.row(y) + p.width(), all.row(top + y));
            top += p.height();
        }
        pages_.clear();
        const int fd = open_chosen_file(where_.file);
        if (fd < 0) return false;
        files_.push_back(where_.file);
        const std::vector<std::uint8_t> bytes = all.encode_png();
        const bool ok = write_all(fd, bytes.data(), bytes.size());
        return close(fd) == 0 && ok;
    }

    void discard() override {
        if (first_fd_ >= 0) {
            close(first_fd_);
            first_fd_ = -1;
            platform_file_remove(spool_path(page_name(1)).c_str());
        }
        for (const std::string& f : files_) platform_file_remove(f.c_str());
        files_.clear();
        pages_.clear();
    }

    const std::vector<std::string>& files() const override { return files_; }

private:
    std::string page_name(int page) const {
        return "job-" + std::to_string(where_.job) + "-" + std::to_string(page) + ".png";
    }

    Destination where_;
    int first_fd_;
    int count_ = 0;
    std::vector<Surface> pages_;  // printing to a file
    std::vector<std::string> files_;
};

}  // namespace

// Plays the bands into a temporary printer DC that draws on the page's own surface. The rendered
// flag keeps the result for further copies and for the PDF driver's raster fallback until
// put_page() clears it.
const Surface& page_raster(Page& page) {
    if (page.rendered) return *page.surface;
    page.surface->fill(0xFFFFFF);
    const HDC handle = new_dc(DcKind::Printer, page.device->caps());
    if (DcObj* dc = find_dc(handle)) {
        dc->display_device = false;
        dc->surface = page.surface;
        // With an offset of 50 dots a recorded device x of 100 lands in column 150 of the physical
        // page.
        dc->origin = {page.device->offset_x, page.device->offset_y};
        for (const PageBand& band : page.bands) {
            if (band.bits.empty()) continue;
            dc->visible = band.area;
            const HMETAFILE metafile = SetMetaFileBitsEx(static_cast<UINT>(band.bits.size()), band.bits.data());
            PlayMetaFile(handle, metafile);
            DeleteMetaFile(metafile);
            dc = find_dc(handle);
        }
    }
    DeleteDC(handle);
    page.rendered = true;
    return *page.surface;
}

int open_spool_file(const std::string& name) {
    if (!ensure_spool_directory()) return -1;
    return platform_file_open(spool_path(name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
}

// O_EXCL makes the creation itself the claim on the number, so two jobs at once cannot get the
// same one. EEXIST moves on to the next number; another error ends the search. where.job changes
// on success only.
int open_job_file(Destination& where, const char* suffix) {
    if (!ensure_spool_directory()) return -1;
    for (int job = 1; job <= kMaxJobs; ++job) {
        const std::string name = spool_path("job-" + std::to_string(job) + suffix);
        const int fd = platform_file_open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd >= 0) {
            where.job = job;
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

int open_chosen_file(const std::string& path) {
    return platform_file_open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
}

// write() may take less than asked, so the rest is offered again: of 10000 bytes with 4096 taken,
// 5904 remain. A call interrupted by a signal is repeated, and a result of 0 counts as failure.
bool write_all(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// For the spool the file of page 1 claims the job number; a chosen file is opened in finish().
std::unique_ptr<JobWriter> open_png_writer(const Device&, const std::string&, Destination& where) {
    int fd = -1;
    if (!where.to_file && (fd = open_job_file(where, "-1.png")) < 0) return nullptr;
    return std::make_unique<PngWriter>(where, fd);
}

}  // namespace gdi::prn

std::string platform_spool_directory() { return platform_windows_directory() + "/spool"; }
