// Runs a command line through the shell and collects its exit status and output, for tests
// that use the pagelathe command as a user would.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

struct CommandResult {
   int status;      // the exit code, or -1 when the command did not exit normally
   std::string out; // standard output, with standard error too when merged
};

inline CommandResult RunCommand(const std::string& command, bool mergeStderr = false)
{
   const std::string line = command + (mergeStderr ? " 2>&1" : " 2>/dev/null");
   FILE* pipe = popen(line.c_str(), "r");
   if (!pipe)
      return {-1, ""};
   std::string out;
   std::array<char, 4096> buffer;
   for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
      out.append(buffer.data(), n);
   const int status = pclose(pipe);
   return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

#ifdef PAGELATHE_EXE
// The host command built with the tests (the test target defines PAGELATHE_EXE), with arguments.
inline CommandResult Pagelathe(const std::string& args, bool mergeStderr = false)
{
   return RunCommand(std::string("'") + PAGELATHE_EXE + "' " + args, mergeStderr);
}
#endif
