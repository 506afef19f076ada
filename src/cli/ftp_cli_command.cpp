// tarlo-cli ftp: the FTP window's transfer session without a window, for
// filing agents who publish from scripts.
#include <sys/stat.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_command.h"
#include "ftp/ftp_session.h"
#include "ftp/local_name.h"

namespace tarlo::cli {

namespace {

constexpr int kExitRefused = 1;  // something was refused; the rest went on
constexpr int kExitServer = 2;   // the connection or the server failed

struct SplitUrl {
    std::string folder;  // the address of the remote folder, ending in "/"
    std::string name;    // the file's name, empty for a folder
};

// "ftp://ann@host/docs/a.htm" -> "ftp://ann@host/docs/" and "a.htm".
SplitUrl Split(const std::string& url) {
    const size_t scheme = url.find("://");
    const size_t host_start = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t path_start = url.find('/', host_start);
    if (path_start == std::string::npos) return {url + "/", ""};
    const size_t last = url.rfind('/');
    return {url.substr(0, last + 1), url.substr(last + 1)};
}

std::string Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() &&
            std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

void Configure(ftp::FtpSession& session, const std::string& folder_url) {
    session.SetAddress(folder_url);
    // The password never comes from the command line, where other users of
    // the machine could read it.
    if (const char* pw = std::getenv("TARLO_FTP_PASSWORD")) session.SetPassword(pw);
    session.SetUseNetrc(true);
    if (const char* ca = std::getenv("SSL_CERT_FILE")) session.SetCaFile(ca);
}

int ServerError(std::ostream& err, const std::string& what, const ftp::FtpResult& r) {
    err << "tarlo-cli ftp: " << what << ": " << r.message << "\n";
    return kExitServer;
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int RunLs(const std::string& url, std::ostream& out, std::ostream& err) {
    ftp::FtpSession session;
    Configure(session, url.back() == '/' ? url : url + "/");
    const ftp::FtpResult r = session.Execute("DIR");
    if (!r.ok) return ServerError(err, "cannot list " + url, r);
    for (const auto& e : r.entries)
        out << ftp::PrintableName(e.name) << (e.folder ? "/" : "") << "\n";
    return kExitOk;
}

// One file into folder; the exit code it earns.
int GetOne(ftp::FtpSession& session, const std::string& name, const std::string& folder,
           bool overwrite, std::ostream& err) {
    if (!ftp::IsSafeLocalName(name)) {
        err << "tarlo-cli ftp: refused \"" << ftp::PrintableName(name)
            << "\": not a safe local file name\n";
        return kExitRefused;
    }
    const std::string local = folder + (folder.back() == '/' ? "" : "/") + name;
    const ftp::FtpResult r = session.Get(name, local, overwrite);
    if (r.ok) return kExitOk;
    if (r.failure == ftp::FtpFailure::LocalFileExists) {
        err << "tarlo-cli ftp: " << local << " already exists (use --overwrite to replace it)\n";
        return kExitRefused;
    }
    return ServerError(err, "cannot get " + ftp::PrintableName(name), r);
}

int RunGet(const std::string& url, const std::string& folder, bool overwrite, std::ostream& err) {
    if (!IsFolder(folder)) {
        err << "tarlo-cli ftp: " << folder << " is not a folder\n";
        return kExitUsage;
    }
    const SplitUrl split = Split(url);
    ftp::FtpSession session;
    Configure(session, split.folder);
    if (!split.name.empty()) return GetOne(session, Unescape(split.name), folder, overwrite, err);

    const ftp::FtpResult list = session.Execute("DIR");
    if (!list.ok) return ServerError(err, "cannot list " + url, list);
    int code = kExitOk;
    for (const auto& e : list.entries) {
        if (e.folder) continue;
        const int one = GetOne(session, e.name, folder, overwrite, err);
        code = std::max(code, one);
        if (one == kExitServer && !session.Connected()) break;  // the connection is gone
    }
    return code;
}

int RunPut(const std::string& file, const std::string& url, std::ostream& err) {
    // Before connecting: a file that cannot be read sends nothing at all.
    if (const std::string problem = ftp::LocalFileProblem(file); !problem.empty()) {
        err << "tarlo-cli ftp: " << problem << "\n";
        return kExitUsage;
    }
    SplitUrl split = Split(url);
    std::string name = Unescape(split.name);
    if (name.empty()) name = file.substr(file.rfind('/') + 1);
    ftp::FtpSession session;
    Configure(session, split.folder);
    ftp::CommandText put{ftp::Verb::Put, {file, name}};
    const ftp::FtpResult r = session.Run(put);
    if (r.ok) return kExitOk;
    if (r.failure == ftp::FtpFailure::LocalFileError) {
        // The file stopped being readable on the way (the server's partial
        // copy is gone, or the message says where it is).
        err << "tarlo-cli ftp: " << r.message << "\n";
        return kExitUsage;
    }
    return ServerError(err, "cannot put " + file, r);
}

// "ftp://ann:secret@host/": a password on the command line, where other users
// of the machine can read it.
bool HasPassword(const std::string& url) {
    const size_t scheme = url.find("://");
    const size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t at = url.find('@', start);
    const size_t slash = url.find('/', start);
    if (at == std::string::npos || (slash != std::string::npos && at > slash)) return false;
    return url.substr(start, at - start).find(':') != std::string::npos;
}

int RunFtp(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool overwrite = false;
    std::vector<std::string> rest;
    for (const auto& a : args) {
        if (a == "--overwrite")
            overwrite = true;
        else
            rest.push_back(a);
    }
    for (const auto& a : rest) {
        if (HasPassword(a)) {
            err << "tarlo-cli ftp: the URL holds a password; give it in TARLO_FTP_PASSWORD or "
                   "~/.netrc instead\n";
            return kExitUsage;
        }
    }
    if (rest.size() == 2 && rest[0] == "ls") return RunLs(rest[1], out, err);
    if (rest.size() == 3 && rest[0] == "get") return RunGet(rest[1], rest[2], overwrite, err);
    if (rest.size() == 3 && rest[0] == "put") return RunPut(rest[1], rest[2], err);
    err << "tarlo-cli ftp: ls URL, get URL LOCALDIR or put LOCALFILE URL (see tarlo-cli --help)\n";
    return kExitUsage;
}

const CliRegistrar kFtp({
    "ftp",
    "ftp ls URL | ftp get [--overwrite] URL LOCALDIR | ftp put LOCALFILE URL",
    "Publishes through FTP as the FTP window does. URL is ftp://[user@]host[:port]/path (TLS "
    "is used when the server offers it), ftps://... (TLS from the start) or sftp://... (SSH: "
    "the first of ~/.ssh/id_ed25519, id_ecdsa, id_rsa, then the password; the server's host "
    "key must be in ~/.ssh/known_hosts; the path is absolute, /~/path is under the login "
    "folder). ls prints the remote folder, one entry per line, folders ending in \"/\". get "
    "copies a file into LOCALDIR, or for a URL ending in \"/\" every file of that folder (not "
    "its sub-folders); a local file is never replaced unless --overwrite is given, and a "
    "remote name that is not a safe file name (\"/\", \"\\\", \"..\", control characters) is "
    "refused while the other files go on. put sends LOCALFILE; a URL ending in \"/\" keeps the "
    "file's name. The file travels under a hidden temporary name (.tarlo-upload-...) in the "
    "same folder and takes its name, replacing a file there, only when it arrived whole; a "
    "failed or broken upload deletes it, or says where it is left. A LOCALFILE that cannot be "
    "read is refused before connecting. The password comes from the environment variable "
    "TARLO_FTP_PASSWORD or ~/.netrc, never from the command line; certificates are checked "
    "against the system's store (SSL_CERT_FILE names another). Exit 0 when all is done, 1 when "
    "something was refused, 2 on a connection or server error or a LOCALFILE that cannot be "
    "read.",
    RunFtp,
});

}  // namespace

}  // namespace tarlo::cli
