// The window and the collection's handlers: before the first one runs, the
// window shows the list file's handler lines and asks whether they may run
// (the answer "Run" is remembered for this list file and exactly these
// lines); while one runs, the window goes on drawing, says that Escape ends
// the handler, and closing it ends the handler before the program.
#include <cstring>

#include "base/data_area.h"
#include "host/posix/terminal_text.h"
#include "host/sdl/sdl_window.h"
#include "machine/sjis.h"

namespace {

constexpr auto NoticeAfter = std::chrono::milliseconds(500);
constexpr int AnswerRun = 1, AnswerDontRun = 0, NoAnswer = -1;

std::vector<HandlerLine> CollectionHandlerLines() {
  std::vector<HandlerLine> lines;
  for (int i = 0; i < HandlerCount; ++i) {
    lines.push_back({std::string(ItemNames[i].View()), std::string(ItemTitles[i].View())});
  }
  return lines;
}

bool IsPress(const SDL_Event& event, std::uint32_t shownAt) {
  return event.common.timestamp >= shownAt;  // input from before the question does not answer it
}

}  // namespace

bool SdlHost::HandlersMayRun(std::string_view tail) {
  if (HandlersTrusted() || window_ == nullptr) return PosixHost::HandlersMayRun(tail);
  if (handlersDecided_) return handlersAllowed_;
  handlersDecided_ = true;
  std::vector<HandlerLine> lines = CollectionHandlerLines();
  std::string identity = ListFileIdentity(ListPath.View());
  std::string store = ConsentFile();
  if (!store.empty() && HandlersAgreed(store, identity, lines)) return handlersAllowed_ = true;
  handlersAllowed_ = AskToRunHandlers(lines);
  if (!handlersAllowed_) {
    ShowNotice("handlers not run; the next start asks again");
  } else if (store.empty()) {
    WriteStderr("pxavu: neither XDG_STATE_HOME nor HOME is set: the answer is not remembered\n");
  } else if (int error = RememberHandlers(store, identity, lines)) {
    WriteStderr("pxavu: cannot remember the answer in " + VisibleInLine(store) + ": " + std::strerror(error) + "\n");
  }
  return handlersAllowed_;
}

// Waits for the answer with the question over the screen and the desktop's
// pointer shown. Releases go on reaching the machine, so that nothing stays
// held; presses answer or are dropped.
bool SdlHost::AskToRunHandlers(const std::vector<HandlerLine>& lines) {
  ConsentPrompt prompt = DrawConsentPrompt(SjisToUtf8(ListPath.View()), lines);
  ShowPrompt(prompt.Image);
  if (prompt_ == nullptr) {  // what cannot be shown cannot be agreed to
    WriteStderr("pxavu: cannot show the question whether to run the handlers: " + std::string(SDL_GetError()) +
                "; they do not run\n");
    return false;
  }
  SetTitle("Run this collection's programs?");
  SDL_ShowCursor(SDL_ENABLE);
  SDL_PumpEvents();
  std::uint32_t shownAt = SDL_GetTicks();
  Present();
  int answer = NoAnswer;
  while (answer == NoAnswer) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, 250) == 1) answer = PromptAnswer(event, prompt, shownAt);
  }
  SDL_DestroyTexture(prompt_);
  prompt_ = nullptr;
  SDL_ShowCursor(SDL_DISABLE);
  SetTitle("");
  Present();
  return answer == AnswerRun;
}

int SdlHost::PromptAnswer(const SDL_Event& event, const ConsentPrompt& prompt, std::uint32_t shownAt) {
  switch (event.type) {
    case SDL_QUIT:
      closeAfterProgram_ = true;
      return AnswerDontRun;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        closeAfterProgram_ = true;
        return AnswerDontRun;
      }
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) held_.ReleaseEverything();
      Present();  // exposed, resized or moved
      return NoAnswer;
    case SDL_KEYDOWN: {
      if (event.key.repeat != 0 || !IsPress(event, shownAt)) return NoAnswer;
      SDL_Keycode key = event.key.keysym.sym;
      if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_y) return AnswerRun;
      if (key == SDLK_ESCAPE || key == SDLK_n) return AnswerDontRun;
      return NoAnswer;
    }
    case SDL_KEYUP:
      HandleKey(event.key, false);
      return NoAnswer;
    case SDL_MOUSEBUTTONDOWN: {
      if (event.button.button != SDL_BUTTON_LEFT || !IsPress(event, shownAt)) return NoAnswer;
      ScreenPoint point = ScreenPointOfWindow(event.button.x, event.button.y);
      if (prompt.Run.Contains(point.X, point.Y)) return AnswerRun;
      if (prompt.DontRun.Contains(point.X, point.Y)) return AnswerDontRun;
      return NoAnswer;
    }
    case SDL_MOUSEBUTTONUP:
      HandleButton(event.button, false);
      return NoAnswer;
    default:
      return NoAnswer;
  }
}

void SdlHost::ShowPrompt(const NoticeImage& image) {
  if (prompt_ != nullptr) SDL_DestroyTexture(prompt_);
  prompt_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, image.Width,
                              image.Height);
  if (prompt_ == nullptr) return;
  SDL_UpdateTexture(prompt_, nullptr, image.Pixels.data(), image.Width * 4);
  SDL_SetTextureBlendMode(prompt_, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(prompt_, SDL_ScaleModeNearest);
}

// While a handler runs the window says how to end it (once it has run for
// a moment); the quit asked for meanwhile comes once it is gone.
void SdlHost::NoteProgramPoll(bool programRuns) {
  programRuns_ = programRuns;
  if (programRuns && !handlerNoticeShown_ && window_ != nullptr && RunningProgram().Age() >= NoticeAfter) {
    handlerNoticeShown_ = true;
    ShowNotice("a handler runs: Escape ends it", true);
  }
  if (programRuns) return;
  if (handlerNoticeShown_) {
    handlerNoticeShown_ = false;
    EndNotice();
  }
  if (closeAfterProgram_) {
    closeAfterProgram_ = false;
    Close();
  }
}
