#pragma once

#include <string>

namespace iplug
{

// The plug-in's configuration record: identity, channel layout, editor size limits.
// Built once by the plug-in constructor and copied by the framework.
class Config
{
public:
  Config(int nParams, int nPresets, const char* channelIOStr, const char* pluginName,
         const char* productName, const char* mfrName, int vendorVersion, int uniqueID, int mfrID,
         int latency, bool plugDoesMidiIn, bool plugDoesMidiOut, bool plugDoesMPE,
         bool plugDoesChunks, int plugType, bool plugHasUI, int plugWidth, int plugHeight,
         int plugMinWidth, int plugMaxWidth, int plugMinHeight, int plugMaxHeight,
         bool plugHostResize, const char* bundleID);

  int mNParams;
  int mNPresets;
  std::string mChannelIOStr;
  std::string mPluginName;
  std::string mProductName;
  std::string mMfrName;
  // Major version in the upper 16 bits, minor in bits 8..15, bug-fix in bits 0..7.
  int mVendorVersion;
  // Four-character codes, first character in the most significant byte.
  int mUniqueID;
  int mMfrID;
  int mLatency;
  bool mPlugDoesMidiIn;
  bool mPlugDoesMidiOut;
  bool mPlugDoesMPE;
  bool mPlugDoesChunks;
  int mPlugType;
  bool mPlugHasUI;
  int mPlugWidth;
  int mPlugHeight;
  // Each pair holds the smaller value as minimum and the larger as maximum, whatever order
  // the constructor received them in.
  int mPlugMinWidth;
  int mPlugMaxWidth;
  int mPlugMinHeight;
  int mPlugMaxHeight;
  bool mPlugHostResize;
  std::string mBundleID;
};

} // namespace iplug
