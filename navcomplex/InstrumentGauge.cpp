#include "navcomplex/InstrumentGauge.h"

#include <cmath>

#include "host/Tokens.h"
#include "navcomplex/NavLink.h"
#include "navcomplex/RandomSource.h"

namespace navcomplex {

void ElapsedPacing::Start() {
  NavLink().BindToken(m_clock, host::ELAPSED_SECONDS);
  if (m_start == ClockStart::kPresent) {
    NavLink().RefreshToken(m_clock);
    m_lastStepSec = TokenValue(m_clock);
  } else {
    m_lastStepSec = 0.0;
  }
  SeedRandomWithTime();
}

bool ElapsedPacing::Due(double* dtSec) {
  NavLink().RefreshToken(m_clock);
  const double nowSec = TokenValue(m_clock);
  *dtSec = 0.0;
  if (!std::isfinite(nowSec)) return false;  // a clock that is no number steps nothing
  // A clock that went back (a restarted or corrected host clock) is counted
  // from where it is now, rather than waiting for it to catch up.
  if (!(nowSec >= m_lastStepSec)) m_lastStepSec = nowSec;
  *dtSec = nowSec - m_lastStepSec;
  return *dtSec > m_intervalSec;
}

void ElapsedPacing::Stepped() { m_lastStepSec = TokenValue(m_clock); }

}  // namespace navcomplex
