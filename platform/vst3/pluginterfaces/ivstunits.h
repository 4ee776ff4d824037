// Units and program lists (factory presets).
#pragma once

#include <cstddef>

#include "pluginterfaces/ibstream.h"
#include "pluginterfaces/vsttypes.h"

namespace Steinberg::Vst {

// Same value that ParameterInfo::unitId uses for the root unit.
inline constexpr UnitID kRootUnitId = 0;
// The parentUnitId of the root unit, which has no parent.
inline constexpr UnitID kNoParentUnitId = -1;
// The programListId of a unit that has no program list.
inline constexpr ProgramListID kNoProgramListId = -1;
// Matches the programIndex -1 of notifyProgramListChange, which means every program of the list
// changed.
inline constexpr int32 kAllProgramInvalid = -1;

// Two 4-byte ids at 0 and 4, then the 256-byte name at 8, then the list id at 264, for 268 bytes
// in all.
struct UnitInfo {
  UnitID id;
  UnitID parentUnitId;
  String128 name;  // must not be empty, the root's included
  ProgramListID programListId;
};
static_assert(sizeof(UnitInfo) == 268);
static_assert(offsetof(UnitInfo, parentUnitId) == 4 && offsetof(UnitInfo, name) == 8);
static_assert(offsetof(UnitInfo, programListId) == 264);

// A 4-byte id, a 256-byte name at 4 and programCount at 260, for 264 bytes in all.
struct ProgramListInfo {
  ProgramListID id;
  String128 name;
  // The programIndex arguments of the program getters name one of these programs of the list.
  int32 programCount;
};
static_assert(sizeof(ProgramListInfo) == 264);
static_assert(offsetof(ProgramListInfo, name) == 4);
static_assert(offsetof(ProgramListInfo, programCount) == 260);

// Host side: the plug-in queries the component handler for it.
class IUnitHandler : public FUnknown {
public:
  virtual tresult notifyUnitSelection(UnitID unitId) = 0;
  // programIndex -1: every program of the list changed.
  virtual tresult notifyProgramListChange(ProgramListID listId, int32 programIndex) = 0;

  static const Uid iid;
};
inline constexpr Uid IUnitHandler::iid = MakeUid(0x4B5147F8, 0x4654486B, 0x8DAB30BA, 0x163A3C56);

// On the controller; optional, needed to offer a program list.
class IUnitInfo : public FUnknown {
public:
  // getUnitInfo takes indices counted by this value, and getProgramListInfo takes indices counted
  // by getProgramListCount.
  virtual int32 getUnitCount() = 0;
  virtual tresult getUnitInfo(int32 unitIndex, UnitInfo& info) = 0;
  virtual int32 getProgramListCount() = 0;
  virtual tresult getProgramListInfo(int32 listIndex, ProgramListInfo& info) = 0;
  virtual tresult getProgramName(ProgramListID listId, int32 programIndex, String128 name) = 0;
  // attributeId names which attribute of the program is asked for; its value comes back in
  // attributeValue.
  virtual tresult getProgramInfo(ProgramListID listId, int32 programIndex,
                                 CString attributeId, String128 attributeValue) = 0;
  virtual tresult hasProgramPitchNames(ProgramListID listId, int32 programIndex) = 0;
  // midiPitch selects the pitch whose name comes back in name.
  virtual tresult getProgramPitchName(ProgramListID listId, int32 programIndex, int16 midiPitch,
                                      String128 name) = 0;
  virtual UnitID getSelectedUnit() = 0;
  virtual tresult selectUnit(UnitID unitId) = 0;
  virtual tresult getUnitByBus(MediaType type, BusDirection dir, int32 busIndex, int32 channel,
                               UnitID& unitId) = 0;
  // The program's data comes in the stream data.
  virtual tresult setUnitProgramData(int32 listOrUnitId, int32 programIndex, IBStream* data) = 0;

  static const Uid iid;
};
inline constexpr Uid IUnitInfo::iid = MakeUid(0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1);

}  // namespace Steinberg::Vst
