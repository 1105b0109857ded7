#pragma once
// The game binary as a child process whose state lines the test reads.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace game_process {

// The number after "key": in a JSON line, or -1.
inline double Field(const std::string& line, const std::string& key) {
    size_t at = line.find("\"" + key + "\":");
    if (at == std::string::npos) return -1;
    at += key.size() + 3;
    if (at < line.size() && line[at] == '"') ++at;  // prefs values are text
    return std::atof(line.c_str() + at);
}

// Starts the game with its standard output on a pipe (out) and its
// standard error into errFile (or nowhere). env entries "NAME=value" are
// set in the child, "NAME" alone unsets it.
inline pid_t Start(const std::vector<std::string>& args, int& out, const std::string& errFile = "/dev/null",
                   const std::vector<std::string>& env = {}) {
    // Everything the child needs is made before fork: only async-signal-safe
    // calls between fork and exec.
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const std::string& change : env) replaced = replaced || change.substr(0, change.find('=')) == name;
        if (!replaced) environment.push_back(entry);
    }
    for (const std::string& change : env)
        if (change.find('=') != std::string::npos) environment.push_back(change);
    std::vector<char*> envp, argv;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(err, 2);
        close(fds[0]);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(fds[1]);
    out = fds[0];
    return pid;
}

inline bool ReadLine(int fd, std::string& line) {
    line.clear();
    char c;
    while (read(fd, &c, 1) == 1) {
        if (c == '\n') return true;
        line += c;
    }
    return false;
}

// Waits for the child; its exit code, or -1 when a signal ended it.
inline int Wait(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace game_process
