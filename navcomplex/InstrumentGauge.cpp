#include "navcomplex/InstrumentGauge.h"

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
  *dtSec = TokenValue(m_clock) - m_lastStepSec;
  return *dtSec > m_intervalSec;
}

void ElapsedPacing::Stepped() { m_lastStepSec = TokenValue(m_clock); }

}  // namespace navcomplex
