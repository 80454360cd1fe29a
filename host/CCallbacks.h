// The host's object callback interfaces: the panel, aircraft and gauge
// callbacks a module registers by name (panel_register_c_callback), the
// custom-drawn element (drawable) with its creation- and draw-parameter
// objects, and the traffic-information interface.
//
// Plain C++ abstract classes, not COM: no IUnknown base, no virtual
// destructor; QueryInterface takes a name and returns a pointer without
// adding a reference. The virtual methods are declared in the host's binary
// slot order (GCC lays the vtable out in declaration order); overloads carry
// distinct names because the host's compiler orders overloaded virtuals
// differently. In the 32-bit build every method is thiscall.
//
// tests/host/CCallbackSlotsTest.cpp reads every method's slot back from the
// compiler's member-function pointers and checks it against the host's order,
// in every flavour; in the 32-bit one (under wine32) it also calls each
// method through its raw vtable slot as the host does, thiscall.
// Why not static_assert, as the 32-bit layouts of host/GaugeFormats.h are:
// a virtual method's slot is known only as the bits of its member-function
// pointer, and a constant expression may not look at them (std::bit_cast and
// reinterpret_cast refuse pointer-to-member types there, and no standard or
// GCC built-in yields a vtable index); offsetof and sizeof say nothing of a
// vtable. So the slots are checked at run time, in the tests of each build.
#pragma once

#include <cstdint>

#include "host/GaugeFormats.h"
#include "host/HostCall.h"

namespace host {

class IAircraftCCallback;
class IGaugeCCallback;
class IGaugeCDrawable;

// Units codes of GetPropertyUnits.
constexpr int32_t kPropertyUnitsUnknown = -1;
constexpr int32_t kPropertyUnitsString = -2;

// Value types of a declared drawable parameter.
enum DrawableParameterType : int32_t {
  kParameterNumber = 2,
  kParameterInteger = 3,
  kParameterString = 4,
};

class IPanelCCallback {
 public:
  virtual uint32_t HOST_THISCALL AddRef() = 0;                                        // 0
  virtual uint32_t HOST_THISCALL Release() = 0;                                       // 1
  virtual void* HOST_THISCALL QueryInterface(const char* name) = 0;                   // 2
  virtual uint32_t HOST_THISCALL GetVersion() = 0;                                    // 3
  virtual IAircraftCCallback* HOST_THISCALL CreateAircraftCCallback(uint32_t) = 0;    // 4
  virtual bool HOST_THISCALL ConvertStringToProperty(const char* name, int32_t* id) = 0;  // 5
  // `name` addresses the caller's character buffer, which receives the name
  // with its terminator (the longest name our modules give needs 20 bytes).
  virtual bool HOST_THISCALL ConvertPropertyToString(int32_t id, const char** name) = 0;  // 6
  virtual bool HOST_THISCALL GetPropertyUnits(int32_t id, int32_t* units) = 0;           // 7

 protected:
  ~IPanelCCallback() = default;
};

class IAircraftCCallback {
 public:
  virtual uint32_t HOST_THISCALL AddRef() = 0;                       // 0
  virtual uint32_t HOST_THISCALL Release() = 0;                      // 1
  virtual void* HOST_THISCALL QueryInterface(const char* name) = 0;  // 2
  virtual IGaugeCCallback* HOST_THISCALL CreateGaugeCCallback() = 0;  // 3
  virtual void HOST_THISCALL Update() = 0;                           // 4

 protected:
  ~IAircraftCCallback() = default;
};

// The host's object that a drawable declares its parameters to, once, when
// it is created. Slots 0-3 read a parameter by name (unused by our modules).
class IGaugeCDrawableCreateParameters {
 public:
  virtual bool HOST_THISCALL GetParameterBool(const char* name, bool* value) const = 0;           // 0
  virtual bool HOST_THISCALL GetParameterInt(const char* name, int32_t* value) const = 0;        // 1
  virtual bool HOST_THISCALL GetParameterDouble(const char* name, double* value) const = 0;      // 2
  virtual bool HOST_THISCALL GetParameterString(const char* name, const char** value) const = 0;  // 3
  virtual bool HOST_THISCALL SetupParameter(const char* name, int32_t id, int32_t type) const = 0;  // 4

 protected:
  ~IGaugeCDrawableCreateParameters() = default;
};

// The host's object that hands a drawable its parameters on every draw. A
// read of a parameter the panel does not give leaves the output untouched.
class IGaugeCDrawableDrawParameters {
 public:
  virtual bool HOST_THISCALL GetParameterBool(int32_t id, bool* value) const = 0;           // 0
  virtual bool HOST_THISCALL GetParameterInt(int32_t id, int32_t* value) const = 0;         // 1
  virtual bool HOST_THISCALL GetParameterDouble(int32_t id, double* value) const = 0;       // 2
  virtual bool HOST_THISCALL GetParameterString(int32_t id, const char** value) const = 0;  // 3
  virtual double HOST_THISCALL GetXScale() const = 0;                                       // 4
  virtual double HOST_THISCALL GetYScale() const = 0;                                       // 5

 protected:
  ~IGaugeCDrawableDrawParameters() = default;
};

class IGaugeCCallback {
 public:
  virtual uint32_t HOST_THISCALL AddRef() = 0;                                              // 0
  virtual uint32_t HOST_THISCALL Release() = 0;                                             // 1
  virtual void* HOST_THISCALL QueryInterface(const char* name) = 0;                         // 2
  virtual void HOST_THISCALL Update() = 0;                                                  // 3
  virtual bool HOST_THISCALL GetPropertyValueString(int32_t id, const char** value) = 0;    // 4
  virtual bool HOST_THISCALL GetPropertyValueDouble(int32_t id, double* value) = 0;         // 5
  virtual bool HOST_THISCALL SetPropertyValueString(int32_t id, const char* value) = 0;     // 6
  virtual bool HOST_THISCALL SetPropertyValueDouble(int32_t id, double value) = 0;          // 7
  virtual IGaugeCDrawable* HOST_THISCALL CreateGaugeCDrawable(int32_t id,
                                                              const IGaugeCDrawableCreateParameters* parameters) = 0;  // 8

 protected:
  ~IGaugeCCallback() = default;
};

// `deviceContext`: the surface to draw on (an HDC in the simulator; in the
// stand-in host a cairo_t* on an image surface). `image` is the host's and unused.
class IGaugeCDrawable {
 public:
  virtual uint32_t HOST_THISCALL AddRef() = 0;      // 0
  virtual uint32_t HOST_THISCALL Release() = 0;     // 1
  virtual uint32_t HOST_THISCALL GetFlags() = 0;    // 2
  virtual void HOST_THISCALL Update() = 0;          // 3
  virtual void HOST_THISCALL Show(bool show) = 0;   // 4
  virtual bool HOST_THISCALL Draw(const IGaugeCDrawableDrawParameters* parameters, PIXPOINT size, void* deviceContext,
                                  void* image) = 0;  // 5
  virtual bool HOST_THISCALL SetupDraw(PIXPOINT size, void* deviceContext, void* image) = 0;  // 6
  virtual bool HOST_THISCALL GetDraw(IGaugeCDrawableDrawParameters* parameters) = 0;          // 7

 protected:
  ~IGaugeCDrawable() = default;
};

// A Windows BOOL: a 32-bit int returned in EAX (nonzero: true). The host's
// interfaces return it where they do not return a one-byte C++ bool.
using HostBool = int32_t;

// The host's traffic-information interface, reached by asking the object
// registered as "ITrafficInfo" for "ITrafficInfo". It derives from the panel
// callback (slots 0-7) and adds slots 8-16, in the order the 2004 SDK
// publishes them. Variable and unit ids share the id space of aircraft_varget
// and get_units_enum.
class ITrafficInfo : public IPanelCCallback {
 public:
  // Id of a simulation variable by name ("PLANE LATITUDE"); -1 when unknown.
  virtual int32_t HOST_THISCALL GetVariableId(const char* name) = 0;  // 8
  // Id of a unit by name ("FEET"); -1 when unknown.
  virtual int32_t HOST_THISCALL GetUnitId(const char* name) = 0;  // 9
  // Writes at most `maximum` ids of the objects within `radiusM` metres of
  // the user into `ids` and returns how many. The list includes the user's
  // aircraft; that it comes first is not promised.
  virtual uint32_t HOST_THISCALL GetObjectsInRadius(double radiusM, uint32_t maximum, uint32_t* ids) = 0;  // 10
  // The same around a point (degrees, altitude in metres).
  virtual uint32_t HOST_THISCALL GetObjectsNearPoint(double latitudeDeg, double longitudeDeg, double altitudeM,
                                                     double radiusM, uint32_t maximum, uint32_t* ids) = 0;  // 11
  // A numeric variable of an object in the unit asked for; `index` is 0 by
  // default and one-based for array variables.
  virtual HostBool HOST_THISCALL GetNumber(uint32_t objectId, int32_t variableId, int32_t unitId, double* value,
                                           int32_t index) = 0;  // 12
  // A string variable of an object, zero-terminated within `length` bytes.
  virtual HostBool HOST_THISCALL GetString(uint32_t objectId, int32_t variableId, char* buffer, uint32_t length,
                                           int32_t index) = 0;  // 13
  // The object's entry in the simulator's aircraft database: its file into
  // `fileBuffer` (zero-terminated within `length`), its key into `key`.
  virtual HostBool HOST_THISCALL GetDatabaseInfo(uint32_t objectId, char* fileBuffer, uint32_t length,
                                                 uint32_t* key) = 0;  // 14
  // Nonzero while a multiplayer session is active: the objects then carry
  // positions, altitude, heading and a player's name only.
  virtual HostBool HOST_THISCALL IsMultiplayerActive() = 0;  // 15
  // The player's name of an object, zero-terminated; empty for an aircraft
  // that is not a multiplayer player (the AI traffic, for one).
  virtual const char* HOST_THISCALL GetPlayerName(uint32_t objectId) = 0;  // 16

 protected:
  ~ITrafficInfo() = default;
};

}  // namespace host
