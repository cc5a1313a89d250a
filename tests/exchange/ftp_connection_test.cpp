// The FTP connection with libcurl's memory moved at every reallocation, as the
// sanitizers' allocator moves it: a request must never lean on a block that
// libcurl reallocated having stayed where it was. The allocator is libcurl's
// for the whole program, which is why these tests have a program of their own.
#include "exchange/ftp_connection.h"

#include "ftp_server/test_ftp_server.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

#include <QDir>

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace kestrane::exchange {
namespace {

using testing::TestFtpServer;
using testing::TestFtpServerOptions;

// A reallocation that always gives a new block, the old one freed.
void* movingRealloc(void* block, size_t size) {
    if (!block) {
        return std::malloc(size);
    }
    void* moved = std::malloc(std::max<size_t>(size, 1));
    if (moved) {
        std::memcpy(moved, block, std::min(size, malloc_usable_size(block)));
        std::free(block);
    }
    return moved;
}

class MovingCurlMemory : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_EQ(curl_global_init_mem(CURL_GLOBAL_DEFAULT, std::malloc, std::free, movingRealloc, strdup, std::calloc),
                  CURLE_OK);
    }
    void TearDown() override { curl_global_cleanup(); }
};

[[maybe_unused]] const auto* const movingCurlMemory = ::testing::AddGlobalTestEnvironment(new MovingCurlMemory);

TEST(FtpConnectionTest, EntersTheFolderItIsInAfterTheServerClosedTheIdleConnection) {
    // The server's 421 waits on the kept connection, and entering the folder
    // the connection is already in, the one just listed, sends no command
    // before reading it.
    TestFtpServerOptions options;
    options.idleTimeoutSeconds = 1;
    TestFtpServer server(options);
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    ASSERT_TRUE(QDir(server.root()).mkdir("MAJ"));
    FtpServerAccess access;
    access.host = QStringLiteral("127.0.0.1");
    access.port = server.port();
    access.login = server.options().user;
    access.password = server.options().password;
    access.tls = platform::FtpTls::None;
    FtpConnection connection(access, [] { return false; });
    ASSERT_TRUE(connection.list({"MAJ"}).ok);
    ASSERT_TRUE(server.waitForLine("<idle timeout>"));

    const FtpOutcome again = connection.enter({}, "MAJ");
    EXPECT_TRUE(again.ok) << again.info.toStdString();
    EXPECT_EQ(server.commands().filter("PASS ").size(), 2) << "logged in again once";
}

}  // namespace
}  // namespace kestrane::exchange
