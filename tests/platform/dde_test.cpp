// The DDE library: a server instance registered in the same process takes connections, executes
// and advise links at once; advise data and disconnections reach the partner only when the queue
// is dispatched; string handles compare without regard to case; refusals and blocked callbacks
// fail the transaction with the matching error.
#include <cstring>
#include <string>
#include <vector>

#include "platform/dde/dde.h"
#include "platform/user_fixture.h"

namespace {

// What the fake server saw and how it answers.
struct Server {
    // The default answers accept everything, so a test changes just the field whose refusal it
    // wants to see. The instance id is also needed inside server_cb to read string handles.
    DWORD instance = 0;
    std::vector<std::string> log;
    HDDEDATA connect_answer = 1;
    HDDEDATA execute_answer = DDE_FACK;
    HDDEDATA advstart_answer = 1;
    std::string advise_text = "C1ok";
};
// The callbacks are plain functions and the tests hand them no object, so they find their state
// through these two pointers. SetUp sets both before DdeInitializeA, so a callback does not run
// with a null pointer.
Server* g_server = nullptr;

struct Client {
    DWORD instance = 0;
    std::vector<std::string> log;
};
Client* g_client = nullptr;

std::string query(DWORD inst, HSZ h) {
    char buf[64];
    DdeQueryStringA(inst, h, buf, sizeof buf, CP_WINANSI);
    return buf;
}

// Records what arrives and answers from the Server fields. The topic of a connection comes in
// hsz1, the item of an advise link in hsz2. XTYP_ADVREQ is answered without a log entry, so the
// expected logs in the tests do not show it.
HDDEDATA server_cb(UINT type, UINT format, HCONV, HSZ hsz1, HSZ hsz2, HDDEDATA data, ULONG_PTR, ULONG_PTR) {
    Server& s = *g_server;
    switch (type) {
    case XTYP_CONNECT: s.log.push_back("connect " + query(s.instance, hsz1)); return s.connect_answer;
    case XTYP_CONNECT_CONFIRM: s.log.push_back("confirm"); return 0;
    case XTYP_EXECUTE: {
        // The zeroed buffer and the size less one keep the text terminated even if the command
        // fills all 63 bytes.
        char buf[64] = {};
        DdeGetData(data, reinterpret_cast<BYTE*>(buf), sizeof buf - 1, 0);
        s.log.push_back(std::string("execute ") + buf);
        return s.execute_answer;
    }
    case XTYP_ADVSTART: s.log.push_back("advstart " + query(s.instance, hsz2)); return s.advstart_answer;
    case XTYP_ADVSTOP: s.log.push_back("advstop " + query(s.instance, hsz2)); return 0;
    case XTYP_ADVREQ:
        // The size counts the terminator as well, because client_cb builds its string from the
        // bare pointer and would otherwise read past the data.
        return DdeCreateDataHandle(s.instance, reinterpret_cast<const BYTE*>(s.advise_text.c_str()),
                                   static_cast<DWORD>(s.advise_text.size() + 1), 0, hsz2, format, 0);
    case XTYP_DISCONNECT: s.log.push_back("disconnect"); return 0;
    default: return 0;
    }
}

// Logs advise data as item and text, and disconnections; other types get 0. The text is copied
// into the log before DdeUnaccessData, after which the pointer must not be used.
HDDEDATA client_cb(UINT type, UINT, HCONV, HSZ, HSZ hsz2, HDDEDATA data, ULONG_PTR, ULONG_PTR) {
    Client& c = *g_client;
    if (type == XTYP_ADVDATA) {
        DWORD size = 0;
        const BYTE* p = DdeAccessData(data, &size);
        c.log.push_back("data " + query(c.instance, hsz2) + " " + std::string(reinterpret_cast<const char*>(p)));
        DdeUnaccessData(data);
        return DDE_FACK;
    }
    if (type == XTYP_DISCONNECT) c.log.push_back("disconnect");
    return 0;
}

class DdeTest : public UserTest {
protected:
    // The order matters: the library is reset first so nothing is left from an earlier test, the
    // globals are set before the callbacks can run, and the service is registered before a test
    // connects. The service handle belongs to the server instance, topic and item to the client's.
    void SetUp() override {
        UserTest::SetUp();
        platform_dde_reset();
        g_server = &server;
        g_client = &client;
        ASSERT_EQ(DdeInitializeA(&server.instance, server_cb, APPCLASS_STANDARD, 0), DMLERR_NO_ERROR);
        ASSERT_EQ(DdeInitializeA(&client.instance, client_cb, APPCMD_CLIENTONLY, 0), DMLERR_NO_ERROR);
        service = DdeCreateStringHandleA(server.instance, "qvt2pb", CP_WINANSI);
        ASSERT_NE(DdeNameService(server.instance, service, 0, DNS_REGISTER), 0u);
        topic = DdeCreateStringHandleA(client.instance, "Import/Export", CP_WINANSI);
        item = DdeCreateStringHandleA(client.instance, "Message", CP_WINANSI);
    }
    // Undoes SetUp backwards, with the base fixture last because the library delivers through its
    // message queue.
    void TearDown() override {
        DdeUninitialize(client.instance);
        DdeUninitialize(server.instance);
        platform_dde_reset();
        UserTest::TearDown();
    }
    // Asks for the service in capitals although it was registered as "qvt2pb", so every test that
    // connects also depends on matching without case. Returns 0 when the connection is refused.
    HCONV connect_upper() {
        const HSZ s = DdeCreateStringHandleA(client.instance, "QVT2PB", CP_WINANSI);
        return DdeConnect(client.instance, s, topic, nullptr);
    }
    // Dispatches until the queue is empty and never waits, so a test can check the state before
    // and after delivery.
    static void pump() {
        MSG m;
        while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    }
    Server server;
    Client client;
    HSZ service = 0, topic = 0, item = 0;
};

TEST_F(DdeTest, StringHandlesAreSharedAndCompareWithoutCase) {
    // Creating the same text again adds a holder to the existing handle, which keeps its first
    // spelling. That is why two frees are needed below before the handle is gone.
    const HSZ a = DdeCreateStringHandleA(client.instance, "MESSAGE", CP_WINANSI);
    EXPECT_EQ(a, item);  // the same text in another case is the same handle
    EXPECT_EQ(query(client.instance, a), "Message");
    EXPECT_EQ(DdeCmpStringHandles(a, item), 0);
    EXPECT_NE(DdeCmpStringHandles(topic, item), 0);
    char small[4];
    // A buffer of 4 holds three characters and the terminator, and the count returned leaves the
    // terminator out. A null buffer asks for the full length, 7 for "Message".
    EXPECT_EQ(DdeQueryStringA(client.instance, item, small, sizeof small, CP_WINANSI), 3u);
    EXPECT_STREQ(small, "Mes");
    EXPECT_EQ(DdeQueryStringA(client.instance, item, nullptr, 0, CP_WINANSI), 7u);
    // Freed by every holder, the handle is gone.
    EXPECT_TRUE(DdeFreeStringHandle(client.instance, a));
    EXPECT_TRUE(DdeFreeStringHandle(client.instance, item));
    EXPECT_EQ(DdeQueryStringA(client.instance, item, nullptr, 0, CP_WINANSI), 0u);
    EXPECT_FALSE(DdeFreeStringHandle(client.instance, item));
}

TEST_F(DdeTest, ConversationRunsExecuteAndAdviseThroughTheQueue) {
    const HCONV conv = connect_upper();
    ASSERT_NE(conv, 0u);
    DWORD result = 0;
    EXPECT_NE(DdeClientTransaction(nullptr, 0, conv, item, CF_TEXT, XTYP_ADVSTART | XTYPF_ACKREQ, 5000, &result), 0u);
    const char cmd[] = "Connect Sales";
    EXPECT_NE(DdeClientTransaction(reinterpret_cast<const BYTE*>(cmd), sizeof cmd, conv, 0, CF_TEXT, XTYP_EXECUTE,
                                   5000, &result),
              0u);
    EXPECT_EQ(result, DDE_FACK);
    EXPECT_EQ(server.log, (std::vector<std::string>{"connect Import/Export", "confirm", "advstart Message",
                                                    "execute Connect Sales"}));
    // Advise data waits in the queue until dispatched.
    const HSZ stopic = DdeCreateStringHandleA(server.instance, "import/export", CP_WINANSI);
    // Item 0 stands for every linked item of the topic, here just "Message". The server's own
    // handle, in lower case, still matches the topic the client connected with.
    EXPECT_TRUE(DdePostAdvise(server.instance, stopic, 0));
    EXPECT_TRUE(client.log.empty());
    pump();
    EXPECT_EQ(client.log, (std::vector<std::string>{"data Message C1ok"}));
    EXPECT_NE(DdeClientTransaction(nullptr, 0, conv, item, CF_TEXT, XTYP_ADVSTOP, 5000, &result), 0u);
    EXPECT_EQ(server.log.back(), "advstop Message");
    // No link any more: nothing is asked or queued.
    server.log.clear();
    DdePostAdvise(server.instance, stopic, item);
    pump();
    // The count is still the one entry from before the link was stopped, so the second post
    // delivered nothing.
    EXPECT_EQ(client.log.size(), 1u);
    EXPECT_EQ(DdeClientTransaction(nullptr, 0, conv, item, CF_TEXT, XTYP_ADVSTOP, 5000, &result), 0u);
    // Reading the error also clears it, which is why the second read gives DMLERR_NO_ERROR. A test
    // must therefore read it once and right after the failing call.
    EXPECT_EQ(DdeGetLastError(client.instance), DMLERR_NOTPROCESSED);
    EXPECT_EQ(DdeGetLastError(client.instance), DMLERR_NO_ERROR);
    // The client's disconnection reaches the server through the queue.
    EXPECT_TRUE(DdeDisconnect(conv));
    EXPECT_TRUE(server.log.empty());
    pump();
    EXPECT_EQ(server.log, (std::vector<std::string>{"disconnect"}));
}

TEST_F(DdeTest, ServerDisconnectArrivesThroughTheQueueAndEndsTheConversation) {
    const HCONV conv = connect_upper();
    ASSERT_NE(conv, 0u);
    DdeUninitialize(server.instance);  // ends the server's side of every conversation
    // Cleared so that TearDown does not pass the id of an instance that has already ended.
    server.instance = 0;
    EXPECT_TRUE(client.log.empty());
    pump();
    EXPECT_EQ(client.log, (std::vector<std::string>{"disconnect"}));
    DWORD result = 0;
    EXPECT_EQ(DdeClientTransaction(reinterpret_cast<const BYTE*>("x"), 2, conv, 0, CF_TEXT, XTYP_EXECUTE, 5000, &result),
              0u);
    // The partner's end has already closed the conversation, so there is nothing left for the
    // client to disconnect.
    EXPECT_FALSE(DdeDisconnect(conv));
}

TEST_F(DdeTest, RefusalsAndBlockedCallbacksFail) {
    // The member pointer names the one answer a case overrides. A blocked callback is reported as
    // an acknowledge timeout, with a different code for execute and for advise.
    struct Case {
        const char* what;
        HDDEDATA Server::*field;
        HDDEDATA answer;
        UINT type;
        UINT error;
    };
    const Case cases[] = {
        {"execute refused", &Server::execute_answer, DDE_FNOTPROCESSED, XTYP_EXECUTE, DMLERR_NOTPROCESSED},
        {"execute busy", &Server::execute_answer, DDE_FBUSY, XTYP_EXECUTE, DMLERR_BUSY},
        {"execute blocked", &Server::execute_answer, CBR_BLOCK, XTYP_EXECUTE, DMLERR_EXECACKTIMEOUT},
        {"advise refused", &Server::advstart_answer, 0, XTYP_ADVSTART | XTYPF_ACKREQ, DMLERR_NOTPROCESSED},
        {"advise blocked", &Server::advstart_answer, CBR_BLOCK, XTYP_ADVSTART, DMLERR_ADVACKTIMEOUT},
    };
    const HCONV conv = connect_upper();
    ASSERT_NE(conv, 0u);
    for (const Case& c : cases) {
        // Starting from the defaults keeps one case's refusal out of the next. The instance is
        // carried over because server_cb needs it, and assigning into the member keeps g_server
        // valid.
        Server fresh;
        fresh.instance = server.instance;
        server = fresh;
        server.*c.field = c.answer;
        DWORD result = 0;
        EXPECT_EQ(DdeClientTransaction(reinterpret_cast<const BYTE*>("x"), 2, conv, item, CF_TEXT, c.type, 5000, &result),
                  0u)
            << c.what;
        EXPECT_EQ(DdeGetLastError(client.instance), c.error) << c.what;
    }
    // A refused connection, an unknown service, and a client-only instance offering a service.
    server.connect_answer = 0;
    EXPECT_EQ(connect_upper(), 0u);
    EXPECT_EQ(DdeGetLastError(client.instance), DMLERR_NO_CONV_ESTABLISHED);
    // Accepting again makes sure the next failure comes from the unregistered name and not from
    // the callback's refusal.
    server.connect_answer = 1;
    const HSZ other = DdeCreateStringHandleA(client.instance, "other", CP_WINANSI);
    EXPECT_EQ(DdeConnect(client.instance, other, topic, nullptr), 0u);
    EXPECT_EQ(DdeNameService(client.instance, other, 0, DNS_REGISTER), 0u);
    EXPECT_EQ(DdeGetLastError(client.instance), DMLERR_DLL_USAGE);
    // The service unregistered takes no connection.
    DdeNameService(server.instance, 0, 0, DNS_UNREGISTER);
    EXPECT_EQ(connect_upper(), 0u);
}

TEST_F(DdeTest, DataHandlesCopyWithOffsets) {
    const BYTE bytes[] = {'a', 'b', 'c', 'd'};
    // Four bytes placed at offset 2 make a block of 6. Reading 3 bytes from offset 3 skips the 'a'
    // at offset 2 and gives "bcd"; offset 9 lies past the end and yields 0.
    const HDDEDATA h = DdeCreateDataHandle(client.instance, bytes, 4, 2, 0, CF_TEXT, 0);
    EXPECT_EQ(DdeGetData(h, nullptr, 0, 0), 6u);
    BYTE out[8] = {};
    EXPECT_EQ(DdeGetData(h, out, 3, 3), 3u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 3), "bcd");
    EXPECT_EQ(DdeGetData(h, out, 8, 9), 0u);
    EXPECT_TRUE(DdeFreeDataHandle(h));
    EXPECT_FALSE(DdeFreeDataHandle(h));
    EXPECT_EQ(DdeAccessData(h, nullptr), nullptr);
}

}  // namespace
