/*
 * Forks a child that gives up root if it has it, runs the body there and sends the text back
 * through a pipe; the parent reads to the end before it reaps the child.
 */
#include "support/as_nobody.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

bool RunAsOrdinaryUser(const std::function<std::string()>& body, std::string& output)
{
    output.clear();
    int out[2];
    if (pipe(out) != 0)
        return false;
    const pid_t child = fork();
    if (child < 0) {
        close(out[0]);
        close(out[1]);
        return false;
    }
    if (child == 0) {
        close(out[0]);
        // setuid comes last, since giving up root first would make the group calls fail.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(NOBODY) != 0 || setuid(NOBODY) != 0))
            _exit(3);
        const std::string text = body();
        (void)!write(out[1], text.data(), text.size());
        _exit(0);
    }
    close(out[1]);
    char buf[512];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
        output.append(buf, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
