// A display back end that stands for a desktop in tests: surfaces in memory (the headless back
// end's), input events from a list the test gives, and a person at the keyboard (interactive), so
// that the window system takes the paths it takes on a desktop. It notes every top-level window
// shown: its class, where it stands and whether it took the keyboard; and the windows it was asked
// to minimise.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/user/backend.h"
#include "platform/user/user.h"

class InteractiveBackend final : public user::DisplayBackend {
public:
    struct Shown {
        std::string window_class;
        RECT rect;
        bool activated;
    };

    gdi::Surface* create_surface(HWND w, int width, int height) override { return inner_->create_surface(w, width, height); }
    void resize_surface(HWND w, int width, int height) override { inner_->resize_surface(w, width, height); }
    void destroy_surface(HWND w) override { inner_->destroy_surface(w); }
    gdi::Surface* surface(HWND w) override { return inner_->surface(w); }
    void set_visible(HWND w, bool visible, bool activate) override {
        if (!visible) return;
        char name[64] = {};
        GetClassNameA(w, name, sizeof name);
        RECT r{};
        GetWindowRect(w, &r);
        shown.push_back(Shown{name, r, activate});
    }
    void show_rect(HWND, const RECT&) override {}
    void minimize(HWND w) override { minimized.push_back(w); }
    bool poll_event(user::InputEvent& out) override {
        if (events.empty()) return false;
        out = events.front();
        events.pop_front();
        return true;
    }
    bool interactive() const override { return true; }
    void clipboard_publish(const std::string&) override {}
    bool clipboard_fetch(std::string&) override { return false; }

    std::deque<user::InputEvent> events;
    std::vector<Shown> shown;
    std::vector<HWND> minimized;  // windows the desktop was asked to iconify

private:
    std::unique_ptr<user::DisplayBackend> inner_ = user::make_headless_backend();
};
