// The headless display back end: surfaces in memory, input events pushed by tests.
#include <deque>
#include <map>

#include "platform/user/backend.h"

namespace user {

class HeadlessBackend final : public DisplayBackend {
public:
    gdi::Surface* create_surface(HWND window, int width, int height) override {
        // Creating again for the same handle frees the earlier surface, so pointers to it end
        // there. Negative sizes become 0.
        auto& s = surfaces_[window];
        s = std::make_unique<gdi::Surface>(width > 0 ? width : 0, height > 0 ? height : 0);
        return s.get();
    }
    void resize_surface(HWND window, int width, int height) override {
        // A handle without a surface is ignored.
        if (auto* s = surface(window)) s->resize(width > 0 ? width : 0, height > 0 ? height : 0);
    }
    void destroy_surface(HWND window) override { surfaces_.erase(window); }
    gdi::Surface* surface(HWND window) override {
        auto it = surfaces_.find(window);
        return it == surfaces_.end() ? nullptr : it->second.get();
    }
    void set_visible(HWND, bool, bool) override {}
    void show_rect(HWND, const RECT&) override {}
    // Events come out in the order they were pushed; out is untouched when none waits.
    bool poll_event(InputEvent& out) override {
        if (events_.empty()) return false;
        out = events_.front();
        events_.pop_front();
        return true;
    }
    void clipboard_publish(const std::string&) override {}
    bool clipboard_fetch(std::string&) override { return false; }

    void push(const InputEvent& e) { events_.push_back(e); }

private:
    // Owns the surfaces. Callers hold plain pointers, which stay valid while other windows come
    // and go, until the window's surface is destroyed or created again.
    std::map<HWND, std::unique_ptr<gdi::Surface>> surfaces_;
    std::deque<InputEvent> events_;
};

namespace {
std::unique_ptr<DisplayBackend>& current() {
    // The first use installs a headless back end, so backend() has an object to refer to before
    // any choice is made.
    static std::unique_ptr<DisplayBackend> b = make_headless_backend();
    return b;
}
}  // namespace

std::unique_ptr<DisplayBackend> make_headless_backend() { return std::make_unique<HeadlessBackend>(); }

DisplayBackend& backend() { return *current(); }

void set_backend(std::unique_ptr<DisplayBackend> b) {
    // Null is ignored to keep that true. Replacing destroys the old back end, so references from
    // backend() must not be kept across this call.
    if (b) current() = std::move(b);
}

void headless_push_event(const InputEvent& event) {
    if (auto* h = dynamic_cast<HeadlessBackend*>(current().get())) h->push(event);
}

}  // namespace user
