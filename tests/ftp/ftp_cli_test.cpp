// tarlo-cli ftp against a real server, and against one that lists names
// meant to escape the local folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "cli/cli_command.h"
#include "ftp_test_server.h"

namespace tarlo::cli {
namespace {

using ftp::test::Exists;
using ftp::test::FolderNames;
using ftp::test::FtpTestServer;
using ftp::test::MakeTempFolder;
using ftp::test::ReadFile;
using ftp::test::WriteFile;

struct CliRun {
    int code;
    std::string out;
    std::string err;
};

CliRun Cli(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunCli(args, out, err);
    return {code, out.str(), err.str()};
}

TEST(FtpCli, ListPutAndGetWithoutReplacingLocalFiles) {
    FtpTestServer server;
    ASSERT_TRUE(server.Running());
    ::setenv("TARLO_FTP_PASSWORD", FtpTestServer::kPassword, 1);
    const std::string local = MakeTempFolder("cli-local");
    WriteFile(local + "/10-K.htm", "<html>filing</html>");

    CliRun put = Cli({"ftp", "put", local + "/10-K.htm", server.Url()});
    EXPECT_EQ(put.code, 0) << put.err;
    put = Cli({"ftp", "put", local + "/10-K.htm", server.Url("renamed%20copy.htm")});
    EXPECT_EQ(put.code, 0) << put.err;
    EXPECT_EQ(ReadFile(server.Root() + "/renamed copy.htm"), "<html>filing</html>");
    EXPECT_EQ(Cli({"ftp", "put", local + "/missing.htm", server.Url()}).code, kExitUsage);

    WriteFile(server.Root() + "/other.htm", "other");
    ftp::test::WriteFile(server.Root() + "/.keep", "");
    ASSERT_EQ(::system(("mkdir '" + server.Root() + "/sub'").c_str()), 0);
    WriteFile(server.Root() + "/sub/deep.htm", "deep");
    const CliRun ls = Cli({"ftp", "ls", server.Url()});
    EXPECT_EQ(ls.code, 0) << ls.err;
    EXPECT_EQ(ls.out, ".keep\n10-K.htm\nother.htm\nrenamed copy.htm\nsub/\n");

    // A whole folder, not its sub-folders; the file already here stays as it is.
    const std::string dl = MakeTempFolder("cli-dl");
    WriteFile(dl + "/other.htm", "mine");
    CliRun get = Cli({"ftp", "get", server.Url(), dl});
    EXPECT_EQ(get.code, 1);
    EXPECT_NE(get.err.find("other.htm already exists"), std::string::npos) << get.err;
    EXPECT_EQ(ReadFile(dl + "/other.htm"), "mine");
    EXPECT_EQ(FolderNames(dl),
              (std::vector<std::string>{".keep", "10-K.htm", "other.htm", "renamed copy.htm"}));
    get = Cli({"ftp", "get", "--overwrite", server.Url("other.htm"), dl});
    EXPECT_EQ(get.code, 0) << get.err;
    EXPECT_EQ(ReadFile(dl + "/other.htm"), "other");
    get = Cli({"ftp", "get", server.Url("sub/deep.htm"), dl});
    EXPECT_EQ(get.code, 0) << get.err;
    EXPECT_EQ(ReadFile(dl + "/deep.htm"), "deep");

    // Server errors exit 2 with the server's answer.
    get = Cli({"ftp", "get", server.Url("nothing.htm"), dl});
    EXPECT_EQ(get.code, 2);
    EXPECT_NE(get.err.find("550"), std::string::npos) << get.err;
    EXPECT_FALSE(Exists(dl + "/nothing.htm"));
    ::setenv("TARLO_FTP_PASSWORD", "wrong", 1);
    const CliRun denied = Cli({"ftp", "ls", server.Url()});
    EXPECT_EQ(denied.code, 2);
    EXPECT_NE(denied.err.find("530"), std::string::npos) << denied.err;
    ::unsetenv("TARLO_FTP_PASSWORD");

    EXPECT_EQ(Cli({"ftp", "get", server.Url(), "/nonexistent/folder"}).code, kExitUsage);
    EXPECT_EQ(Cli({"ftp", "ls"}).code, kExitUsage);
    const CliRun leaked =
        Cli({"ftp", "ls", "ftp://ann:secret@127.0.0.1:" + std::to_string(server.Port()) + "/"});
    EXPECT_EQ(leaked.code, kExitUsage);
    EXPECT_NE(leaked.err.find("TARLO_FTP_PASSWORD"), std::string::npos);
    EXPECT_EQ(leaked.out, "");
    const CliRun help = Cli({"ftp", "--help"});
    EXPECT_NE(help.out.find("TARLO_FTP_PASSWORD"), std::string::npos);
}

TEST(FtpCli, PutSendsNothingForAFileThatCannotBeReadAndNamesWhatFailed) {
    FtpTestServer server({"--locked", "locked"});
    ASSERT_TRUE(server.Running());
    ::setenv("TARLO_FTP_PASSWORD", FtpTestServer::kPassword, 1);
    const std::string local = MakeTempFolder("cli-unreadable");
    std::vector<std::string> unreadable = {local, "/proc/self/mem", local + "/missing.htm"};
    if (::geteuid() != 0) {  // root reads every file
        WriteFile(local + "/private.htm", "p");
        ::chmod((local + "/private.htm").c_str(), 0);
        unreadable.push_back(local + "/private.htm");
    }
    for (const std::string& file : unreadable) {
        const CliRun put = Cli({"ftp", "put", file, server.Url("copy.htm")});
        EXPECT_EQ(put.code, kExitUsage) << file;
        EXPECT_EQ(put.err.rfind("tarlo-cli ftp: cannot read " + file + ": ", 0), 0u) << put.err;
    }
    EXPECT_EQ(FolderNames(server.Root()), std::vector<std::string>{"locked"});

    // The server's refusal, in its words; no temporary file stays behind.
    WriteFile(local + "/10-K.htm", "filing");
    const CliRun refused = Cli({"ftp", "put", local + "/10-K.htm", server.Url("locked/")});
    EXPECT_EQ(refused.code, 2);
    EXPECT_NE(refused.err.find("cannot put " + local + "/10-K.htm: the server answered \"550"),
              std::string::npos)
        << refused.err;
    EXPECT_TRUE(FolderNames(server.Root() + "/locked").empty());
    // A file already there is replaced whole.
    WriteFile(server.Root() + "/10-K.htm", "old");
    const CliRun put = Cli({"ftp", "put", local + "/10-K.htm", server.Url()});
    EXPECT_EQ(put.code, 0) << put.err;
    EXPECT_EQ(ReadFile(server.Root() + "/10-K.htm"), "filing");
    EXPECT_EQ(FolderNames(server.Root()), (std::vector<std::string>{"10-K.htm", "locked"}));
    ::unsetenv("TARLO_FTP_PASSWORD");
}

TEST(FtpCli, HostileNamesNeverWriteOutsideTheFolder) {
    FtpTestServer server({"--hostile"});
    ASSERT_TRUE(server.Running());
    ::setenv("TARLO_FTP_PASSWORD", FtpTestServer::kPassword, 1);
    WriteFile(server.Root() + "/ok.txt", "fine");
    const std::string base = MakeTempFolder("cli-hostile");
    const std::string dl = base + "/dl";
    ASSERT_EQ(::system(("mkdir '" + dl + "'").c_str()), 0);

    const CliRun ls = Cli({"ftp", "ls", server.Url()});
    EXPECT_NE(ls.out.find("../evil\n"), std::string::npos) << ls.out;
    EXPECT_NE(ls.out.find("ok.txt\n"), std::string::npos) << "a last line without CR LF";

    const CliRun get = Cli({"ftp", "get", server.Url(), dl});
    EXPECT_NE(get.code, 0);
    for (const char* name : {"\"../evil\"", "\"/etc/x\"", "\"a/b\""})
        EXPECT_NE(get.err.find(std::string("refused ") + name), std::string::npos) << name << "\n"
                                                                                   << get.err;
    // ok.txt arrives; nothing lands beside or above the folder.
    EXPECT_EQ(FolderNames(dl), (std::vector<std::string>{"ok.txt"}));
    EXPECT_EQ(FolderNames(base), (std::vector<std::string>{"dl"}));
    EXPECT_FALSE(Exists("/etc/x"));

    const CliRun one = Cli({"ftp", "get", server.Url("..%2Fevil"), dl});
    EXPECT_EQ(one.code, 1);
    EXPECT_EQ(FolderNames(base), (std::vector<std::string>{"dl"}));
    ::unsetenv("TARLO_FTP_PASSWORD");
}

TEST(FtpCli, CertificatesAreCheckedAgainstTheStoreNamed) {
    const std::string cert = MakeTempFolder("cli-cert") + "/server.pem";
    FtpTestServer server({"--tls", cert});
    ASSERT_TRUE(server.Running());
    WriteFile(server.Root() + "/a.htm", "a");
    ::setenv("TARLO_FTP_PASSWORD", FtpTestServer::kPassword, 1);
    ::setenv("SSL_CERT_FILE", cert.c_str(), 1);
    const CliRun trusted = Cli({"ftp", "ls", server.Url()});
    EXPECT_EQ(trusted.code, 0) << trusted.err;
    EXPECT_EQ(trusted.out, "a.htm\n");
    ::unsetenv("SSL_CERT_FILE");
    const CliRun refused = Cli({"ftp", "ls", server.Url()});
    EXPECT_EQ(refused.code, 2);
    EXPECT_NE(refused.err.find("certificate, issued to 127.0.0.1 by itself, is not trusted"),
              std::string::npos)
        << refused.err;
    ::unsetenv("TARLO_FTP_PASSWORD");
}

}  // namespace
}  // namespace tarlo::cli
