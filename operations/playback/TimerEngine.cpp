/*
 * Drives playback by posting ticks to the windows of due clients and arming a one-shot timer for
 * the next one. The timer callback lowers the suspend count and posts a message, whose handling
 * runs Service; Service raises the count again and rearms at zero. Code that changes the client
 * list brackets the change with Suspend and Service, so these calls must stay paired. Sequence
 * numbers let a window tell ticks of its present playback from ones still queued from an earlier
 * one.
 */
#include "operations/playback/TimerEngine.h"

#include <algorithm>

#include "operations/playback/PlaybackMessages.h"
#include "platform/window.h"

namespace {

std::atomic<uint16_t> g_nextSequence{0};

// The reply code is the low word: code 2 with sequence 3 gives 0x00030002.
LPARAM TickParam(uint16_t replyCode, uint16_t sequence) {
  return static_cast<LPARAM>(static_cast<uint32_t>(replyCode) | static_cast<uint32_t>(sequence) << 16);
}

}  // namespace

TimerClient::TimerClient(HWND window, const ImageViewRef& view, uint16_t replyCode, uint16_t sequence)
    : window(window), clock(nullptr), view(view), replyCode(replyCode), sequence(sequence) {}

TimerEngine::TimerEngine(HWND mainWindow, PlaybackTimer& timer) : m_mainWindow(mainWindow), m_timer(timer) {
  m_clients.reserve(16);
}

TimerEngine::~TimerEngine() {
  // The callback holds a raw pointer to this engine, so an armed timer must not outlive it.
  if (m_timerId) m_timer.Kill(m_timerId);
}

Status TimerEngine::Start() {
  TIMECAPS caps{};
  if (m_timer.GetDevCaps(caps) != MMSYSERR_NOERROR) return kStatusFailed;
  m_period = std::max<UINT>(1, caps.wPeriodMin);
  m_maxPeriod = caps.wPeriodMax;
  return m_timer.BeginPeriod(m_period) == TIMERR_NOERROR ? kStatusOk : kStatusFailed;
}

Status TimerEngine::Stop() {
  if (m_timerId) {
    m_timer.Kill(m_timerId);
    m_timerId = 0;
  }
  m_timer.EndPeriod(m_period);
  return kStatusOk;
}

// Kills the timer only at count 0. Below that it has already fired or been killed by an outer
// Suspend. The id stays set until Service reaches zero.
void TimerEngine::Suspend() {
  if (m_timerId && m_suspend.load() == 0) m_timer.Kill(m_timerId);
  m_suspend.fetch_sub(1);
}

void TimerEngine::Service() {
  const TimeSpan now = FrameClock::Now();
  for (const std::unique_ptr<TimerClient>& client : m_clients) {
    if (!client->active || now < client->due) continue;
    // The tick carries the frame the clock holds now, so it must be posted before Advance moves
    // the clock on.
    PostMessageA(client->window, MsgTransportTick, client->clock.Frame(),
                 TickParam(client->replyCode, client->sequence));
    TimeSpan next;
    client->active = client->clock.Advance(&next) == kStatusOk && next.nanoseconds != FrameClock::kNever;
    client->due = next;
  }
  // Only the outermost call rearms. If the timer has fired (-1) and a removal then suspends (-2),
  // the removal's Service stops at -1, and the one for the posted message reaches 0 and arms.
  if (m_suspend.fetch_add(1) + 1 != 0) return;
  m_timerId = 0;
  if (m_clients.empty()) return;
  const TimeSpan delay = NextDueTime(now);
  if (delay.nanoseconds == FrameClock::kNever) return;
  int64_t ms = delay.nanoseconds / TimeSpan::kNsPerMillisecond;
  // An overdue client gives a delay of 0, and so does a fraction of a millisecond; both wait 1 ms.
  if (ms == 0) ms = 1;
  // A delay the device refuses would stall playback: a longer one is reached in steps.
  if (m_maxPeriod) ms = std::min<int64_t>(ms, m_maxPeriod);
  ms = std::min<int64_t>(ms, UINT32_MAX);
  m_timerId = m_timer.SetOneShot(static_cast<UINT>(ms), TimerProc, reinterpret_cast<DWORD_PTR>(this));
}

TimeSpan TimerEngine::NextDueTime(TimeSpan now) const {
  int64_t smallest = FrameClock::kNever;
  for (const std::unique_ptr<TimerClient>& client : m_clients) {
    // A client due 5 ms ago makes the minimum negative, which the return raises to 0.
    if (client->active) smallest = std::min(smallest, (client->due - now).nanoseconds);
  }
  return TimeSpan(std::max<int64_t>(smallest, 0));
}

void CALLBACK TimerEngine::TimerProc(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  TimerEngine* engine = reinterpret_cast<TimerEngine*>(user);
  engine->m_suspend.fetch_sub(1);
  PostMessageA(engine->m_mainWindow, MsgTimerDue, 0, 0);
}

Status TimerEngine::AddClient(uint16_t replyCode, const ImageViewRef& view, HWND window, uint32_t startFrame) {
  Suspend();
  // Ends an earlier playback of the view even if the view turns out to have no content. The result
  // is ignored because having no client is the usual case.
  RemoveClient(view.Get());
  RefPtr<DocData> content = view ? view->Content() : RefPtr<DocData>();
  if (content) {
    auto client = std::make_unique<TimerClient>(window, view, replyCode, g_nextSequence.fetch_add(1));
    client->clock.SetContent(content.Get());
    client->clock.Start(startFrame);
    TimeSpan next;
    // A client whose clock has no further due time stays in the list as inactive until it is
    // removed.
    client->active = client->clock.Advance(&next) == kStatusOk && next.nanoseconds != FrameClock::kNever;
    client->due = next;
    m_clients.push_back(std::move(client));
  }
  Service();
  return content ? kStatusOk : kStatusInvalidArgument;
}

template <typename Match>
Status TimerEngine::RemoveWhere(Match match) {
  Suspend();
  std::vector<std::unique_ptr<TimerClient>> removed;
  for (auto it = m_clients.begin(); it != m_clients.end();) {
    if (match(**it)) {
      removed.push_back(std::move(*it));
      it = m_clients.erase(it);
    } else {
      ++it;
    }
  }
  // SendMessageA runs the window's handler before it returns, and that handler may call the engine
  // again. The clients have left the list by then and this loop walks a local vector, so such a
  // call cannot disturb it.
  for (const std::unique_ptr<TimerClient>& client : removed) SendMessageA(client->window, MsgPlayStopped, 0, 0);
  Service();
  return removed.empty() ? kStatusInvalidArgument : kStatusOk;
}

Status TimerEngine::RemoveClient(PlayedView* view) {
  return RemoveWhere([view](const TimerClient& client) { return client.view.Get() == view; });
}

Status TimerEngine::RemoveDocDataClients(DocData* content) {
  return RemoveWhere([content](const TimerClient& client) { return client.clock.Content() == content; });
}

TimerClient* TimerEngine::MatchingClient(PlayedView* view) {
  if (!view) return nullptr;
  RefPtr<DocData> content = view->Content();
  for (const std::unique_ptr<TimerClient>& client : m_clients) {
    // Both must match: a view that has since changed its content counts as not playing, though its
    // client is still listed.
    if (client->view.Get() == view && client->clock.Content() == content.Get()) return client.get();
  }
  return nullptr;
}

uint32_t TimerEngine::FindClient(PlayedView* view, uint16_t* sequence) {
  TimerClient* client = MatchingClient(view);
  if (client && sequence) *sequence = client->sequence;
  return client ? 1 : 0;
}

uint32_t TimerEngine::GetReplyCode(PlayedView* view) {
  TimerClient* client = MatchingClient(view);
  return client ? client->replyCode : kNoReplyCode;
}

Status TimerEngine::ReplaceDocData(DocData* newContent, DocData* oldContent) {
  bool matched = false;
  for (const std::unique_ptr<TimerClient>& client : m_clients) {
    if (client->clock.Content() != oldContent) continue;
    // Due time, sequence number and active state stay as they are, so ticks already posted still
    // match.
    client->clock.SetContent(newContent);
    matched = true;
  }
  return matched ? kStatusOk : kStatusFailed;
}
