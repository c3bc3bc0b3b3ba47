/*
 * Runs the Pi encoder with its output led into a host file begun beforehand. The target becomes a
 * DOS path, the file is begun, and the machine is started afresh before the encoder runs. The
 * result then decides whether the file is committed or abandoned.
 */
#include "pitool_save.h"

#include "pi/pi_format.h"
#include "pitool_files.h"
#include "pitool_host.h"
#include "pitool_session.h"

std::int16_t SavePi(const std::string& out, const PiPictureToSave& picture, std::string& reason) {
  std::string dosPath;
  if (!CodecPath(out, dosPath, reason)) return -1;
  PitoolHost& host = ThePitoolHost();
  SafeFile file;
  if (!BeginOutput(host.HostPath(dosPath), file, reason)) return -1;
  std::uint16_t segment = StartPitoolMachine();
  host.PrepareOutput(&file);
  std::int16_t result = PiEncode(dosPath, segment, PitoolWorkParagraphs, picture.X, picture.Y, picture.Width,
                                 picture.Height, picture.Options, picture.Palette, picture.Comment, picture.Source);
  // file is a local object, so the host must not keep its address past this call.
  host.PrepareOutput(nullptr);
  if (result != 0) {
    SafeFileAbandon(file);
    reason = result == PiBadSize ? ResultText(result) : "cannot write: " + ResultText(result);
    return result;
  }
  return CommitOutput(file, reason) ? std::int16_t{0} : std::int16_t{-1};
}
