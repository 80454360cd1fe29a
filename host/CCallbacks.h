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

// The host's traffic-information interface, reached by asking the object
// registered as "ITrafficInfo" for "ITrafficInfo". No published method list
// exists; the slots our modules call are those marked, the others are held
// as placeholders so the marked ones keep their places. Variable and unit ids
// share the id space of aircraft_varget and get_units_enum.
class ITrafficInfo {
 public:
  virtual uint32_t HOST_THISCALL AddRef() = 0;                       // 0
  virtual uint32_t HOST_THISCALL Release() = 0;                      // 1
  virtual void* HOST_THISCALL QueryInterface(const char* name) = 0;  // 2
  virtual void HOST_THISCALL Reserved3() = 0;                        // 3
  virtual void HOST_THISCALL Reserved4() = 0;                        // 4
  virtual void HOST_THISCALL Reserved5() = 0;                        // 5
  virtual void HOST_THISCALL Reserved6() = 0;                        // 6
  virtual void HOST_THISCALL Reserved7() = 0;                        // 7
  // Id of a simulation variable by name ("PLANE LATITUDE"); -1 when unknown.
  virtual int32_t HOST_THISCALL GetVariableId(const char* name) = 0;  // 8
  // Id of a unit by name ("FEET"); -1 when unknown.
  virtual int32_t HOST_THISCALL GetUnitId(const char* name) = 0;  // 9
  // Writes at most `limit` ids of the objects within `radiusM` metres of the
  // user into `ids`, the user's aircraft first; returns how many.
  virtual uint32_t HOST_THISCALL GetObjectsInRadius(double radiusM, int32_t limit, uint32_t* ids) = 0;  // 10
  virtual void HOST_THISCALL Reserved11() = 0;  // 11
  // A numeric variable of an object in the unit asked for.
  virtual bool HOST_THISCALL GetNumber(uint32_t objectId, int32_t variableId, int32_t unitId, double* value,
                                       int32_t index) = 0;  // 12
  // A string variable of an object, zero-terminated within `size` bytes.
  virtual bool HOST_THISCALL GetString(uint32_t objectId, int32_t variableId, char* buffer, int32_t size,
                                       int32_t index) = 0;  // 13
  virtual void HOST_THISCALL Reserved14() = 0;  // 14
  // Nonzero when the source supplies positions, altitude, heading and identifier only.
  virtual int32_t HOST_THISCALL IsPositionsOnly() = 0;  // 15
  // The object's identifier, zero-terminated.
  virtual const char* HOST_THISCALL GetObjectIdentifier(uint32_t objectId) = 0;  // 16

 protected:
  ~ITrafficInfo() = default;
};

}  // namespace host
