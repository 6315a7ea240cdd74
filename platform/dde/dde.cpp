// The in-process DDE registry: instances, shared string handles, conversations with their advise
// links, data handles, and the queue of deliveries (advise data, disconnections) that a hidden
// window of the layer hands to the partners' callbacks when its messages are dispatched.
#include "platform/dde/dde.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/kernel/codepage.h"
#include "platform/user/internal.h"
#include "platform/user/user.h"

namespace {

constexpr char kQueueClass[] = "PlatformDdeQueue";
constexpr UINT kDeliverMessage = WM_USER + 0x3D0;  // one queued delivery per message
constexpr HSZ kFirstAtom = 0xC000;                  // string handles look like global atoms
constexpr DWORD kDataIsHandle = 0xFFFFFFFF;         // DdeClientTransaction's size for a data handle

struct Instance {
    PFNCALLBACK callback = nullptr;
    DWORD commands = 0;
    UINT last_error = DMLERR_NO_ERROR;
    std::vector<HSZ> services;
    std::map<HSZ, int> strings;  // references this instance holds
};

struct Atom {
    std::string text;
    int refs = 0;
};

struct Link {
    HSZ item;
    UINT format;
    UINT flags;  // XTYPF_ACKREQ, XTYPF_NODATA
};

// One end of a conversation; the client's end holds the advise links.
struct Conv {
    DWORD instance = 0;
    HCONV partner = 0;  // 0 once the partner has disconnected
    HSZ service = 0, topic = 0;
    bool client = false;
    std::vector<Link> links;
};

struct Data {
    DWORD instance = 0;
    std::vector<BYTE> bytes;
    HSZ item = 0;
    UINT format = 0;
    bool app_owned = false;
};

struct Delivery {
    HCONV conv;  // the receiving end
    UINT type;   // XTYP_ADVDATA or XTYP_DISCONNECT
    HSZ topic, item;
    UINT format;
    HDDEDATA data;
};

struct State {
    std::map<DWORD, Instance> instances;
    DWORD next_instance = 1;
    std::map<HSZ, Atom> atoms;
    std::map<HCONV, Conv> convs;
    HCONV next_conv = 1;
    std::map<HDDEDATA, Data> data;
    HDDEDATA next_data = 1;
    std::deque<Delivery> pending;
    HWND window = 0;
};

State& st() {
    static State s;
    return s;
}

Instance* instance_of(DWORD id) {
    auto& m = st().instances;
    const auto it = m.find(id);
    return it != m.end() ? &it->second : nullptr;
}

Conv* conv_of(HCONV id) {
    auto& m = st().convs;
    const auto it = m.find(id);
    return it != m.end() ? &it->second : nullptr;
}

void fail(DWORD instance, UINT error) {
    if (Instance* i = instance_of(instance)) i->last_error = error;
}

// ---- String handles ----

void atom_ref(HSZ hsz) {
    if (const auto it = st().atoms.find(hsz); it != st().atoms.end()) ++it->second.refs;
}

void atom_release(HSZ hsz) {
    auto& atoms = st().atoms;
    const auto it = atoms.find(hsz);
    if (it != atoms.end() && --it->second.refs <= 0) atoms.erase(it);
}

HSZ atom_find(const char* text) {
    for (const auto& [h, a] : st().atoms)
        if (lstrcmpiA(a.text.c_str(), text) == 0) return h;
    return 0;
}

HSZ atom_add(const char* text) {
    if (const HSZ h = atom_find(text)) {
        atom_ref(h);
        return h;
    }
    auto& atoms = st().atoms;
    HSZ h = kFirstAtom;
    while (atoms.count(h)) ++h;
    atoms[h] = Atom{text, 1};
    return h;
}

bool same(HSZ a, HSZ b) { return DdeCmpStringHandles(a, b) == 0; }

// ---- Data handles ----

HDDEDATA data_new(DWORD instance, const BYTE* source, DWORD size, HSZ item, UINT format, bool app_owned) {
    auto& s = st();
    while (s.data.count(s.next_data) || s.next_data == 0 || s.next_data == CBR_BLOCK) ++s.next_data;
    const HDDEDATA h = s.next_data++;
    Data d;
    d.instance = instance;
    if (source) d.bytes.assign(source, source + size);
    else d.bytes.assign(size, 0);
    d.item = item;
    d.format = format;
    d.app_owned = app_owned;
    s.data[h] = std::move(d);
    return h;
}

const Data* data_of(HDDEDATA h) {
    const auto it = st().data.find(h);
    return it != st().data.end() ? &it->second : nullptr;
}

// A handle that a callback handed over: the system's now, unless its owner keeps it.
void data_release_answer(HDDEDATA h) {
    const Data* d = data_of(h);
    if (d && !d->app_owned) st().data.erase(h);
}

// ---- Conversations ----

void conv_erase(HCONV id) {
    Conv* c = conv_of(id);
    if (!c) return;
    for (const Link& l : c->links) atom_release(l.item);
    atom_release(c->service);
    atom_release(c->topic);
    st().convs.erase(id);
}

HCONV conv_new(DWORD instance, HSZ service, HSZ topic, bool client) {
    auto& s = st();
    while (s.convs.count(s.next_conv) || s.next_conv == 0) ++s.next_conv;
    const HCONV h = s.next_conv++;
    Conv c;
    c.instance = instance;
    c.service = service;
    c.topic = topic;
    c.client = client;
    atom_ref(service);
    atom_ref(topic);
    s.convs[h] = std::move(c);
    return h;
}

LRESULT queue_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

void post_delivery(const Delivery& d) {
    auto& s = st();
    if (!IsWindow(s.window)) {
        static const bool registered = user::register_system_class(kQueueClass, queue_proc, 0, 0, 0, 0) != 0;
        (void)registered;
        s.window = CreateWindowExA(0, kQueueClass, "", WS_POPUP, 0, 0, 0, 0, 0, 0, 0, nullptr);
    }
    atom_ref(d.topic);
    atom_ref(d.item);
    s.pending.push_back(d);
    PostMessageA(s.window, kDeliverMessage, 0, 0);
}

void deliver_next() {
    auto& s = st();
    if (s.pending.empty()) return;
    const Delivery d = s.pending.front();
    s.pending.pop_front();
    Conv* c = conv_of(d.conv);
    Instance* inst = c ? instance_of(c->instance) : nullptr;
    if (inst && inst->callback) {
        if (d.type == XTYP_ADVDATA) {
            inst->callback(XTYP_ADVDATA, d.format, d.conv, d.topic, d.item, d.data, 0, 0);
        } else if (d.type == XTYP_DISCONNECT && !(inst->commands & CBF_SKIP_DISCONNECTS)) {
            inst->callback(XTYP_DISCONNECT, 0, d.conv, 0, 0, 0, 0, 0);
        }
    }
    if (d.type == XTYP_DISCONNECT) conv_erase(d.conv);
    if (d.data) st().data.erase(d.data);
    atom_release(d.topic);
    atom_release(d.item);
}

LRESULT queue_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kDeliverMessage) {
        deliver_next();
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

// The answer of a callback to a transaction of the XCLASS_FLAGS kind: true for DDE_FACK; else
// the error of a refusal (busy, not processed) or of a callback that blocked.
bool flags_answer(DWORD client, HDDEDATA answer, UINT timeout_error, DWORD* result) {
    if (answer == CBR_BLOCK) {
        fail(client, timeout_error);
        return false;
    }
    if (result) *result = answer & 0xFFFF;
    if (answer & DDE_FACK) return true;
    fail(client, (answer & DDE_FBUSY) ? DMLERR_BUSY : DMLERR_NOTPROCESSED);
    return false;
}

}  // namespace

// ---- Instances ----

UINT DdeInitializeA(DWORD* instance, PFNCALLBACK callback, DWORD commands, DWORD /*reserved*/) {
    if (!instance || !callback) return DMLERR_INVALIDPARAMETER;
    auto& s = st();
    if (*instance != 0) {
        // Re-initialisation changes the flags of an existing instance.
        Instance* i = instance_of(*instance);
        if (!i) return DMLERR_INVALIDPARAMETER;
        i->commands = commands;
        return DMLERR_NO_ERROR;
    }
    while (s.instances.count(s.next_instance) || s.next_instance == 0) ++s.next_instance;
    const DWORD id = s.next_instance++;
    Instance i;
    i.callback = callback;
    i.commands = commands;
    s.instances[id] = std::move(i);
    *instance = id;
    return DMLERR_NO_ERROR;
}

BOOL DdeUninitialize(DWORD instance) {
    Instance* inst = instance_of(instance);
    if (!inst) return FALSE;
    std::vector<HCONV> mine;
    for (const auto& [h, c] : st().convs)
        if (c.instance == instance) mine.push_back(h);
    for (const HCONV h : mine) DdeDisconnect(h);
    inst = instance_of(instance);
    for (const HSZ h : inst->services) atom_release(h);
    for (const auto& [h, n] : inst->strings)
        for (int k = 0; k < n; ++k) atom_release(h);
    auto& data = st().data;
    for (auto it = data.begin(); it != data.end();) it = it->second.instance == instance ? data.erase(it) : std::next(it);
    st().instances.erase(instance);
    return TRUE;
}

UINT DdeGetLastError(DWORD instance) {
    Instance* i = instance_of(instance);
    if (!i) return DMLERR_DLL_NOT_INITIALIZED;
    const UINT e = i->last_error;
    i->last_error = DMLERR_NO_ERROR;
    return e;
}

// ---- String handles ----

HSZ DdeCreateStringHandleA(DWORD instance, LPCSTR text, int /*code_page*/) {
    Instance* i = instance_of(instance);
    if (!i) return 0;
    if (!text || !*text) return 0;
    const HSZ h = atom_add(text);
    ++i->strings[h];
    return h;
}

BOOL DdeFreeStringHandle(DWORD instance, HSZ hsz) {
    Instance* i = instance_of(instance);
    if (!i || !hsz) return FALSE;
    const auto it = i->strings.find(hsz);
    if (it == i->strings.end()) return FALSE;
    if (--it->second == 0) i->strings.erase(it);
    atom_release(hsz);
    return TRUE;
}

BOOL DdeKeepStringHandle(DWORD instance, HSZ hsz) {
    Instance* i = instance_of(instance);
    if (!i || !st().atoms.count(hsz)) return FALSE;
    ++i->strings[hsz];
    atom_ref(hsz);
    return TRUE;
}

DWORD DdeQueryStringA(DWORD instance, HSZ hsz, LPSTR buffer, DWORD size, int /*code_page*/) {
    if (buffer && size > 0) buffer[0] = '\0';
    if (!instance_of(instance)) return 0;
    const auto it = st().atoms.find(hsz);
    if (it == st().atoms.end()) return 0;
    const std::string& t = it->second.text;
    if (!buffer) return static_cast<DWORD>(t.size());
    if (size == 0) return 0;
    const std::size_t n = std::min<std::size_t>(t.size(), size - 1);
    std::memcpy(buffer, t.data(), n);
    buffer[n] = '\0';
    return static_cast<DWORD>(n);
}

int DdeCmpStringHandles(HSZ a, HSZ b) {
    if (a == b) return 0;
    if (!a) return -1;
    if (!b) return 1;
    const auto& atoms = st().atoms;
    const auto ia = atoms.find(a), ib = atoms.find(b);
    if (ia == atoms.end() || ib == atoms.end()) return a < b ? -1 : 1;
    const int r = lstrcmpiA(ia->second.text.c_str(), ib->second.text.c_str());
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

// ---- Services ----

HDDEDATA DdeNameService(DWORD instance, HSZ service, HSZ reserved, UINT command) {
    Instance* i = instance_of(instance);
    if (!i) return 0;
    if (reserved || (i->commands & APPCMD_CLIENTONLY)) {
        i->last_error = reserved ? DMLERR_INVALIDPARAMETER : DMLERR_DLL_USAGE;
        return 0;
    }
    auto& list = i->services;
    if (command & DNS_REGISTER) {
        if (!service || !st().atoms.count(service)) {
            i->last_error = DMLERR_INVALIDPARAMETER;
            return 0;
        }
        if (std::none_of(list.begin(), list.end(), [&](HSZ h) { return same(h, service); })) {
            atom_ref(service);
            list.push_back(service);
        }
    } else if (command & DNS_UNREGISTER) {
        for (auto it = list.begin(); it != list.end();) {
            if (!service || same(*it, service)) {
                atom_release(*it);
                it = list.erase(it);
            } else {
                ++it;
            }
        }
    }
    return 1;
}

// ---- Conversations ----

HCONV DdeConnect(DWORD instance, HSZ service, HSZ topic, PCONVCONTEXT context) {
    if (!instance_of(instance)) return 0;
    if (!service || !topic) {
        fail(instance, DMLERR_INVALIDPARAMETER);
        return 0;
    }
    std::vector<DWORD> servers;
    for (const auto& [id, inst] : st().instances) {
        if (inst.commands & (APPCMD_CLIENTONLY | CBF_FAIL_CONNECTIONS)) continue;
        if (id == instance && (inst.commands & CBF_FAIL_SELFCONNECTIONS)) continue;
        if (std::any_of(inst.services.begin(), inst.services.end(), [&](HSZ h) { return same(h, service); }))
            servers.push_back(id);
    }
    for (const DWORD id : servers) {
        Instance* server = instance_of(id);
        if (!server) continue;
        const HDDEDATA ok = server->callback(XTYP_CONNECT, 0, 0, topic, service, 0,
                                             reinterpret_cast<ULONG_PTR>(context), id == instance);
        if (!ok || ok == CBR_BLOCK || !instance_of(instance) || !(server = instance_of(id))) continue;
        const HCONV server_end = conv_new(id, service, topic, false);
        const HCONV client_end = conv_new(instance, service, topic, true);
        conv_of(server_end)->partner = client_end;
        conv_of(client_end)->partner = server_end;
        if (!(server->commands & CBF_SKIP_CONNECT_CONFIRMS))
            server->callback(XTYP_CONNECT_CONFIRM, 0, server_end, topic, service, 0, 0, id == instance);
        return client_end;
    }
    fail(instance, DMLERR_NO_CONV_ESTABLISHED);
    return 0;
}

BOOL DdeDisconnect(HCONV conv) {
    Conv* c = conv_of(conv);
    if (!c) return FALSE;
    const HCONV partner = c->partner;
    if (Conv* p = conv_of(partner)) {
        p->partner = 0;
        post_delivery({partner, XTYP_DISCONNECT, 0, 0, 0, 0});
    }
    conv_erase(conv);
    return TRUE;
}

HDDEDATA DdeClientTransaction(const BYTE* data, DWORD size, HCONV conv, HSZ item, UINT format, UINT type,
                              DWORD timeout, DWORD* result) {
    if (result) *result = 0;
    Conv* c = conv_of(conv);
    if (!c) return 0;
    const DWORD client = c->instance;
    Conv* server_end = conv_of(c->partner);
    if (!c->client || !server_end) {
        fail(client, DMLERR_NO_CONV_ESTABLISHED);
        return 0;
    }
    if (timeout == TIMEOUT_ASYNC) {
        fail(client, DMLERR_INVALIDPARAMETER);
        return 0;
    }
    const HCONV server_conv = c->partner;
    const DWORD server_id = server_end->instance;
    Instance* server = instance_of(server_id);
    if (!server) {
        fail(client, DMLERR_SERVER_DIED);
        return 0;
    }
    const HSZ topic = c->topic;
    const UINT flags = type & (XTYPF_ACKREQ | XTYPF_NODATA);
    switch (type & ~(XTYPF_ACKREQ | XTYPF_NODATA)) {
    case XTYP_EXECUTE: {
        HDDEDATA h = 0;
        bool ours = false;
        if (size == kDataIsHandle) {
            h = static_cast<HDDEDATA>(reinterpret_cast<std::uintptr_t>(data));
            if (!data_of(h)) {
                fail(client, DMLERR_INVALIDPARAMETER);
                return 0;
            }
        } else {
            h = data_new(server_id, data, data ? size : 0, 0, format, false);
            ours = true;
        }
        HDDEDATA answer = DDE_FNOTPROCESSED;
        if (!(server->commands & CBF_FAIL_EXECUTES))
            answer = server->callback(XTYP_EXECUTE, format, server_conv, topic, 0, h, 0, 0);
        if (ours || !data_of(h)->app_owned) st().data.erase(h);
        return flags_answer(client, answer, DMLERR_EXECACKTIMEOUT, result) ? 1 : 0;
    }
    case XTYP_ADVSTART: {
        if (!item) {
            fail(client, DMLERR_INVALIDPARAMETER);
            return 0;
        }
        HDDEDATA answer = 0;
        if (!(server->commands & CBF_FAIL_ADVISES))
            answer = server->callback(XTYP_ADVSTART, format, server_conv, topic, item, 0, 0, 0);
        if (answer == CBR_BLOCK) {
            fail(client, DMLERR_ADVACKTIMEOUT);
            return 0;
        }
        c = conv_of(conv);
        if (!answer || !c) {
            fail(client, DMLERR_NOTPROCESSED);
            return 0;
        }
        auto& links = c->links;
        const auto it = std::find_if(links.begin(), links.end(),
                                     [&](const Link& l) { return same(l.item, item) && l.format == format; });
        if (it != links.end()) {
            it->flags = flags;
        } else {
            atom_ref(item);
            links.push_back({item, format, flags});
        }
        if (result) *result = DDE_FACK;
        return 1;
    }
    case XTYP_ADVSTOP: {
        auto& links = c->links;
        const auto it = std::find_if(links.begin(), links.end(),
                                     [&](const Link& l) { return same(l.item, item) && l.format == format; });
        if (it == links.end()) {
            fail(client, DMLERR_NOTPROCESSED);
            return 0;
        }
        atom_release(it->item);
        links.erase(it);
        if (!(server->commands & CBF_SKIP_ALLNOTIFICATIONS))
            server->callback(XTYP_ADVSTOP, format, server_conv, topic, item, 0, 0, 0);
        if (result) *result = DDE_FACK;
        return 1;
    }
    default: fail(client, DMLERR_INVALIDPARAMETER); return 0;
    }
}

BOOL DdePostAdvise(DWORD instance, HSZ topic, HSZ item) {
    Instance* server = instance_of(instance);
    if (!server) return FALSE;
    struct Target {
        HCONV server_end, client_end;
        HSZ topic;
        Link link;
    };
    std::vector<Target> targets;
    for (const auto& [h, c] : st().convs) {
        if (c.instance != instance || c.client || (topic && !same(c.topic, topic))) continue;
        const Conv* client = conv_of(c.partner);
        if (!client) continue;
        for (const Link& l : client->links)
            if (!item || same(l.item, item)) targets.push_back({h, c.partner, c.topic, l});
    }
    for (std::size_t k = 0; k < targets.size(); ++k) {
        const Target& t = targets[k];
        server = instance_of(instance);
        const Conv* client = conv_of(t.client_end);
        if (!server || !client) break;
        const HDDEDATA answer = server->callback(XTYP_ADVREQ, t.link.format, t.server_end, t.topic, t.link.item, 0,
                                                 targets.size() - k - 1, 0);
        if (!answer || answer == CBR_BLOCK) continue;
        HDDEDATA copy = 0;
        if (!(t.link.flags & XTYPF_NODATA)) {
            if (const Data* d = data_of(answer))
                copy = data_new(client->instance, d->bytes.data(), static_cast<DWORD>(d->bytes.size()), t.link.item,
                                t.link.format, false);
        }
        data_release_answer(answer);
        post_delivery({t.client_end, XTYP_ADVDATA, t.topic, t.link.item, t.link.format, copy});
    }
    return TRUE;
}

// ---- Data handles ----

HDDEDATA DdeCreateDataHandle(DWORD instance, const BYTE* source, DWORD size, DWORD offset, HSZ item, UINT format,
                             UINT commands) {
    if (!instance_of(instance)) return 0;
    HDDEDATA h = data_new(instance, nullptr, size + offset, item, format, (commands & HDATA_APPOWNED) != 0);
    if (source && size) std::memcpy(st().data[h].bytes.data() + offset, source, size);
    return h;
}

DWORD DdeGetData(HDDEDATA data, BYTE* buffer, DWORD size, DWORD offset) {
    const Data* d = data_of(data);
    if (!d) return 0;
    const DWORD total = static_cast<DWORD>(d->bytes.size());
    if (!buffer) return total;
    if (offset >= total) return 0;
    const DWORD n = std::min(size, total - offset);
    std::memcpy(buffer, d->bytes.data() + offset, n);
    return n;
}

BYTE* DdeAccessData(HDDEDATA data, DWORD* size) {
    const auto it = st().data.find(data);
    if (it == st().data.end()) {
        if (size) *size = 0;
        return nullptr;
    }
    if (size) *size = static_cast<DWORD>(it->second.bytes.size());
    return it->second.bytes.data();
}

BOOL DdeUnaccessData(HDDEDATA data) { return data_of(data) ? TRUE : FALSE; }

BOOL DdeFreeDataHandle(HDDEDATA data) { return st().data.erase(data) ? TRUE : FALSE; }

void platform_dde_reset() {
    auto& s = st();
    const HWND w = s.window;
    s = State{};
    if (IsWindow(w)) DestroyWindow(w);
}
