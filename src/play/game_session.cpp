// The program's one session, and its reset.
#include "play/game_session.h"

#include <new>
#include <type_traits>

// A snapshot is a plain copy: nothing in the session may own memory or need a destructor.
static_assert(std::is_trivially_copyable_v<GameSession> && std::is_trivially_destructible_v<GameSession>);

GameSession session;

void ResetSession(GameSession& s) {
    // In place: a fresh session is several megabytes, too large for a temporary on the stack.
    ::new (static_cast<void*>(&s)) GameSession();
}
