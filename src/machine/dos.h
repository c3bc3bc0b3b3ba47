// DOS services the program uses (INT 21h), over the host's files, console,
// environment and programs, with the shared helpers FindFile and EnvValue.
#pragma once

#include <cstdint>
#include <string_view>

#include "machine/short_string.h"

// DOS error codes the hosts map errno to.
enum DosError : std::uint16_t {
  DosOk = 0,
  DosFileNotFound = 2,
  DosPathNotFound = 3,
  DosTooManyOpenFiles = 4,
  DosAccessDenied = 5,
  DosInvalidHandle = 6,
  DosNotEnoughMemory = 8,
  DosInvalidAccess = 12,
  DosWriteFault = 29,
  DosReadFault = 30,
  DosGeneralFailure = 31,
  DosDiskFull = 39,  // reported for short writes
};

inline constexpr std::uint16_t AttributeVolume = 0x08;
inline constexpr std::uint16_t AttributeDirectory = 0x10;

// Files. Each returns 0 or a DOS error code.
std::uint16_t DosOpen(std::string_view path, std::uint8_t access, std::uint16_t& handle);  // 3Dh
std::uint16_t DosCreate(std::string_view path, std::uint16_t attributes, std::uint16_t& handle);  // 3Ch
std::uint16_t DosRead(std::uint16_t handle, void* buffer, std::uint16_t count, std::uint16_t& done);  // 3Fh
std::uint16_t DosWrite(std::uint16_t handle, const void* buffer, std::uint16_t count,
                       std::uint16_t& done);  // 40h
std::uint16_t DosClose(std::uint16_t handle);  // 3Eh
std::uint16_t DosDelete(std::string_view path);  // 41h
std::uint16_t DosGetAttributes(std::string_view path, std::uint16_t& attributes);  // 4300h
// Program execution (4B00h): runs the program with the command tail and
// waits for its end; its output goes to the console meanwhile.
std::uint16_t DosExecute(std::string_view program, std::string_view tail);
// Closes every handle still open as the program ends. A file still being
// written was cut short: the host drops it and keeps what it would replace.
void DosCloseAll();

// Console output through standard output, flushed at once. A failed write
// ends the program through the I/O-error stop.
void ConsoleWrite(std::string_view bytes);
// DOS function 02h: one character to standard output.
void DosConsoleChar(char c);

// Thrown to leave the program with an exit code; the host's entry turns it
// into the process exit code, so tests can run the whole program in-process.
struct ProgramExit {
  int Code;
};
[[noreturn]] void DosExit(std::uint8_t code);  // 4Ch

// Code locations of the I/O-error stop, one per failing operation.
enum IoErrorSite : std::uint32_t {
  SiteListOpen = 0x0000'0A3Cu,
  SiteListRead = 0x0000'0A61u,
  SiteListClose = 0x0000'0A8Eu,
  SiteDocOpen = 0x0001'03B2u,
  SiteDocRead = 0x0001'03E7u,
  SiteDocClose = 0x0001'0419u,
  SiteConsoleWrite = 0x0002'0125u,
};
// "Runtime error " + code as three digits + " at " + XXXX:XXXX + "." CR LF,
// on the console and the host's standard output; exit code = code. Standard
// error gets the line and, when a file failed, a second line naming it (its
// path as the program used it) with what went wrong; the host is told
// (Host::IoErrorStopped) before the program ends.
[[noreturn]] void IoErrorStop(std::uint16_t code, std::uint32_t site, std::string_view file = {});

// The shared helpers of the whole program.
// The environment value of name (cut to 31 bytes, a-z upper-cased), at most
// 255 bytes, or empty.
String255 EnvValue(std::string_view name);
// The first of name and name under each ";"-separated directory that exists
// and is neither a directory nor a volume label; empty when none.
String255 FindFile(std::string_view name, std::string_view directories);
