/*
 * Builds the configuration record from its constructor arguments: null C strings become empty
 * strings, negative counts and latency are raised to zero, and each minimum/maximum editor size
 * pair is put in order.
 */
#include "Config.h"

#include <algorithm>

namespace iplug
{

namespace
{
// A null pointer gives an empty string instead of being passed to std::string.
std::string Text(const char* text) { return text ? std::string(text) : std::string(); }
} // namespace

// The editor width and height are stored as given and are not clamped to the limits; a minimum of
// 800 and maximum of 400 are stored as 400 and 800.
Config::Config(int nParams, int nPresets, const char* channelIOStr, const char* pluginName,
               const char* productName, const char* mfrName, int vendorVersion, int uniqueID,
               int mfrID, int latency, bool plugDoesMidiIn, bool plugDoesMidiOut,
               bool plugDoesMPE, bool plugDoesChunks, int plugType, bool plugHasUI,
               int plugWidth, int plugHeight, int plugMinWidth, int plugMaxWidth,
               int plugMinHeight, int plugMaxHeight, bool plugHostResize, const char* bundleID)
  : mNParams(std::max(nParams, 0))
  , mNPresets(std::max(nPresets, 0))
  , mChannelIOStr(Text(channelIOStr))
  , mPluginName(Text(pluginName))
  , mProductName(Text(productName))
  , mMfrName(Text(mfrName))
  , mVendorVersion(vendorVersion)
  , mUniqueID(uniqueID)
  , mMfrID(mfrID)
  , mLatency(std::max(latency, 0))
  , mPlugDoesMidiIn(plugDoesMidiIn)
  , mPlugDoesMidiOut(plugDoesMidiOut)
  , mPlugDoesMPE(plugDoesMPE)
  , mPlugDoesChunks(plugDoesChunks)
  , mPlugType(plugType)
  , mPlugHasUI(plugHasUI)
  , mPlugWidth(plugWidth)
  , mPlugHeight(plugHeight)
  , mPlugMinWidth(std::min(plugMinWidth, plugMaxWidth))
  , mPlugMaxWidth(std::max(plugMinWidth, plugMaxWidth))
  , mPlugMinHeight(std::min(plugMinHeight, plugMaxHeight))
  , mPlugMaxHeight(std::max(plugMinHeight, plugMaxHeight))
  , mPlugHostResize(plugHostResize)
  , mBundleID(Text(bundleID))
{
}

} // namespace iplug
