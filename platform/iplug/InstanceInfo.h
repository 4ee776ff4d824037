#pragma once

namespace iplug
{

// Per-instance information that a format hands to MakePlug. Our formats need none.
struct InstanceInfo
{
};

} // namespace iplug
