#pragma once

// Tags of the editor's controls that are bound to no parameter, by which the editor-side
// handlers find them. No control carries tag 0; every other control has no tag.
enum ECtrlTags
{
  kCtrlTagMask = 1,
  kCtrlTagHighDistance = 2,
  kCtrlTagLowDistance = 3
};
