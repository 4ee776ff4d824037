#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "IBitmap.h"
#include "CairoFont.h"
#include "EmbeddedResource.h"
#include "IBlend.h"
#include "IColor.h"
#include "IControl.h"
#include "IEditorView.h"
#include "IGraphicsBackend.h"
#include "IGraphicsConstants.h"
#include "IKeyPress.h"
#include "IMouseMod.h"
#include "IRECT.h"
#include "IText.h"

typedef struct _cairo cairo_t;

namespace iplug::igraphics
{

class IGEditorDelegate;
class ICornerResizerControl;
class IValueEntryControl;

// The editor's graphics context: owns the controls, draws them with cairo, tracks what needs
// drawing, routes the pointer and the keys, finds and loads the images and the font, and
// keeps the editor's size and draw scale.
//
// Sizes: the editor is width x height layout units; one layout unit is drawScale window
// units, and one window unit is the screen scale in pixels. A frame is drawn with one cairo
// context scaled once at the root by drawScale x screenScale and clipped to the dirty region.
//
// The context draws into a backend (IGraphicsBackend) that OpenWindow attaches: offscreen
// for OpenWindow(nullptr), a window otherwise. Without a backend nothing is drawn, but
// controls, values and input work.
//
// It announces itself to its delegate on construction (AttachEditorView), which from then on
// owns it. Every opening of the editor makes a new context.
//
//   IGraphics* pGraphics = MakeGraphics(delegate, 468, 339, 60, 1.f);
//   pGraphics->AttachBackground("Background.png");
//   pGraphics->AttachControl(new IBSwitchControl(50, 156, pGraphics->LoadBitmap("Btn.png", 2), 7));
//
// Three files implement it, one per concern: the control tree with the window, frames and input
// (IGraphics.cpp), resource lookup (IGraphicsResources.cpp) and the drawing primitives
// (IGraphicsDrawing.cpp).
//
// User-interface thread only.
class IGraphics : public IEditorView
{
public:
  IGraphics(IGEditorDelegate& delegate, int width, int height, int fps, float scale);
  ~IGraphics() override;
  IGraphics(const IGraphics&) = delete;
  IGraphics& operator=(const IGraphics&) = delete;

  // ---- The window (IEditorView) ----

  // Attaches the backend for pParent (the platform's choice); returns its window or nullptr.
  void* OpenWindow(void* pParent) override = 0;
  // Detaches the backend. A drag in progress ends its gesture, a hidden pointer is shown
  // again and an open value entry is dropped.
  void CloseWindow() override;
  // Moves every control bound to paramIdx to the value, without notifying anyone.
  void SetControlValueFromDelegate(int paramIdx, double normalizedValue) override;
  // Sets the size in layout units and the draw scale, the scale held between mMinScale and
  // mMaxScale. Redraws everything; bitmaps are found again when the image scale changes; the
  // layout runs again when the re-layout flag is on; the delegate keeps the new size.
  void Resize(int width, int height, float scale) override;
  // The first image or font file that a load could not find or read; empty when none.
  const char* GetMissingResource() const override { return mMissingResource.c_str(); }
  EditorSize GetEditorSize() const override;
  // The backend's screen scale: the pixel size follows, images are found again when their
  // scale changes, everything is redrawn. Nothing without a backend.
  void SetScreenScale(float scale) override;
  int GetWindowEventFD() const override;
  bool ProcessWindowEvents() override;
  void AskToBeShown() override;
  // Handles the window's waiting events, then draws a frame if anything is dirty.
  void OnFrameTimer() override;
  int FrameRate() const override { return mFPS; }
  // A key passed on by the host: as OnKeyDown at the pointer's last position.
  bool OnKeyDown(const IKeyPress& key) override;

  // Draws with this backend from now on (also how a test picks a screen scale).
  void AttachBackend(std::unique_ptr<IGraphicsBackend> pBackend);
  IGraphicsBackend* GetBackend() const { return mBackend.get(); }

  // ---- Size and scale ----

  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  IRECT GetBounds() const { return IRECT(0.f, 0.f, float(mWidth), float(mHeight)); }
  int FPS() const { return mFPS; }
  float GetDrawScale() const { return mDrawScale; }
  // The backend's screen scale; 1 without a backend.
  float GetScreenScale() const;
  // The scale images are wanted at: the pixels per layout unit, rounded up
  // (ceil(screen scale x draw scale), at least 1). At draw scale 1.5 it is 2, so "@2x"
  // images are used; at 0.67 or 1 it is 1.
  int GetImageScale() const;
  // The editor's size in pixels.
  int PixelWidth() const;
  int PixelHeight() const;
  // With the flag on, Resize runs the delegate's layout again (which then finds the
  // controls already attached).
  void SetLayoutOnResize(bool layoutOnResize) { mLayoutOnResize = layoutOnResize; }

  // The limits of the draw scale; set directly by the layout. Defaults: half and twice the
  // scale the context was made with.
  float mMinScale;
  float mMaxScale;
  // Mouse-over tracking: while off, hovering reaches no control.
  bool mEnableMouseOver = false;
  // Tooltips need mouse-over tracking: enabling them switches it on.
  void EnableTooltips(bool enable);

  // ---- Resources ----

  // The identifier of the bundle the plug-in ships in; "" for a plug-in without one.
  void SetBundleID(const char* bundleID) { mBundleID = bundleID ? bundleID : ""; }
  const char* GetBundleID() const { return mBundleID.c_str(); }
  // The sub-path of the shared data locations that holds this product's resources.
  void SetSharedResourcesSubPath(const char* subPath) { mSharedResourcesSubPath = subPath ? subPath : ""; }
  // Replaces the folders searched for resources (tests, tools); an empty list restores the
  // default: the bundle's Resources, then the shared locations under the sub-path.
  void SetResourcePaths(std::vector<std::string> folders) { mResourcePaths = std::move(folders); }
  std::vector<std::string> GetResourcePaths() const;
  // The resources embedded in the plug-in's module: given one, the context finds its images
  // (type "PNG") and fonts (type "TTF") among them by file name, ignoring case, and searches no
  // folder. nullptr (the default) searches the folders.
  void SetEmbeddedResources(EmbeddedResourceLookup lookup) { mEmbeddedResources = lookup; }
  EmbeddedResourceLookup GetEmbeddedResources() const { return mEmbeddedResources; }
  // Finds the image file name at targetScale or the nearest other scale: the name scaled
  // with "%s@%dx%s" (base name, scale, extension with its dot; the plain name is scale 1) is
  // tried at targetScale first, then at 3 unless that was first, then downward to 1. The file
  // found goes to path (with embedded resources, the scaled name) and its scale to
  // sourceScale.
  bool SearchImageResource(const char* name, int targetScale, std::string& path,
                           int& sourceScale) const;
  // The image name with nFrames frames; targetScale 0 takes GetImageScale(). An image that is
  // not found or not readable gives an empty IBitmap and is recorded as missing.
  virtual IBitmap LoadBitmap(const char* name, int nFrames = 1, bool framesAreHorizontal = false,
                             int targetScale = 0);
  // The same image found again at the current image scale.
  IBitmap GetScaledBitmap(const IBitmap& bitmap);
  // Registers the TrueType file (or embedded font) fileName under fontID. False, recorded as
  // missing, when it is not found or not a font.
  virtual bool LoadFont(const char* fontID, const char* fileName);

  // ---- Controls ----

  // Takes ownership; the control draws above every control attached before it. Returns it.
  IControl* AttachControl(IControl* pControl, int tag = kNoTag, const char* group = "");
  // The one-frame image fileName as the lowest control at (0, 0); it ignores the mouse.
  IControl* AttachBackground(const char* fileName);
  // The corner handle: a square of size in the lower right corner, above every control and
  // kept apart from the control list; it replaces an earlier one.
  void AttachCornerResizer(EUIResizerMode mode, bool layoutOnResize, const IColor& color,
                           const IColor& mouseOverColor, const IColor& dragColor, float size);
  ICornerResizerControl* GetCornerResizer() const { return mCornerResizer.get(); }
  int NControls() const { return static_cast<int>(mControls.size()); }
  IControl* GetControl(int idx) const;
  // The first control attached under tag, or nullptr.
  IControl* GetControlWithTag(int tag) const;
  // Hides (shows), disables (enables) every control bound to paramIdx.
  void HideControl(int paramIdx, bool hide);
  void DisableControl(int paramIdx, bool disable);
  void ForAllControls(const std::function<void(IControl&)>& func);
  void SetAllControlsDirty();
  // An area to draw again although no control there changed (a control that moved, a
  // closed value entry).
  void SetRegionDirty(const IRECT& bounds);

  // ---- Drawing: valid inside Draw of a control; coordinates in layout units ----

  // Frame frame (1 to bitmap.N()) of the bitmap, its top left corner at dest's, clipped to
  // dest.
  void DrawBitmap(const IBitmap& bitmap, const IRECT& dest, int frame, const IBlend* pBlend = nullptr);
  // The bitmap from the source position (layout units) on, clipped to dest.
  void DrawBitmap(const IBitmap& bitmap, const IRECT& dest, int srcX, int srcY,
                  const IBlend* pBlend = nullptr);
  // str in the style's font, size (layout units) and colour, aligned in bounds: horizontally
  // left, centred or right; vertically with the face's ascent at the top, centred between
  // ascent and descent, or with the descent at the bottom. Nothing for a font never
  // registered with LoadFont.
  void DrawText(const IText& text, const char* str, const IRECT& bounds, const IBlend* pBlend = nullptr);
  // The advance width of str in the style (layout units); (0, 0, width, ascent + descent) goes
  // to pBounds when given. 0 for a font never registered.
  float MeasureText(const IText& text, const char* str, IRECT* pBounds = nullptr);
  void FillRect(const IColor& color, const IRECT& bounds, const IBlend* pBlend = nullptr);
  void DrawRect(const IColor& color, const IRECT& bounds, const IBlend* pBlend = nullptr,
                float thickness = 1.f);
  // A rectangle with corners rounded by cornerRadius.
  void FillRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius,
                     const IBlend* pBlend = nullptr);
  void DrawRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius,
                     const IBlend* pBlend = nullptr, float thickness = 1.f);
  void FillEllipse(const IColor& color, const IRECT& bounds, const IBlend* pBlend = nullptr);
  void DrawEllipse(const IColor& color, const IRECT& bounds, const IBlend* pBlend = nullptr,
                   float thickness = 1.f);
  void FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3,
                    float y3, const IBlend* pBlend = nullptr);
  void DrawLine(const IColor& color, float x1, float y1, float x2, float y2,
                const IBlend* pBlend = nullptr, float thickness = 1.f);

  // ---- Frames ----

  bool IsDirty() const;
  // Draws one frame if anything is dirty: every visible control that meets the dirty region,
  // in attach order, then the corner handle, then an open value entry. Returns whether a frame
  // was drawn (never without a backend).
  bool DrawDirty();

  // ---- Input, in layout units ----

  void OnMouseDown(float x, float y, const IMouseMod& mod);
  void OnMouseUp(float x, float y, const IMouseMod& mod);
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod);
  // A double click, delivered in place of its second press (an up follows as usual).
  void OnMouseDblClick(float x, float y, const IMouseMod& mod);
  void OnMouseWheel(float x, float y, const IMouseMod& mod, float delta);
  // The pointer moved with no button held; true when it is over a control.
  bool OnMouseOver(float x, float y, const IMouseMod& mod);
  // The pointer left the editor.
  void OnMouseOut();
  // A key: to the open value entry, else to the control under the pointer. True when used.
  bool OnKeyDown(float x, float y, const IKeyPress& key);

  // The topmost control under the point that takes mouse input (visible, enabled, not
  // ignoring the mouse); for mouseOver, none while mouse-over tracking is off. The corner
  // handle and an open value entry are not in the list and not reported. -1 for none.
  int GetMouseControlIdx(float x, float y, bool mouseOver = false) const;

  // Hides or shows the pointer; hidden with lock, it comes back where it was hidden.
  void HideMouseCursor(bool hide = true, bool lock = true);
  bool IsCursorHidden() const { return mCursorHidden; }

  // ---- Value entry ----

  // Opens the value entry for the control's bound parameter, drawn by the context above
  // everything: for a parameter with a text for each of its values (enumerations, switches) a
  // menu of those texts over the control; otherwise a text box 40 x 16 centred on the
  // control, holding the current display text, in the control's text style (copied now).
  // In the text box Enter commits, Escape cancels, and a click outside it commits; in the
  // menu a click on an item or Enter chooses, Escape or a click outside cancels. The click
  // that closes an entry goes no further. Text that the parameter cannot read leaves the value
  // as it was. A chosen or read value is set and sent like a one-step drag of the control.
  void PromptUserInput(IControl& control, int valIdx);
  IValueEntryControl* GetValueEntry() const { return mValueEntry.get(); }

  IGEditorDelegate& GetDelegate() const { return mDelegate; }

private:
  // The control under the point for a press or for hovering: the corner handle, then the
  // list from the top.
  IControl* GetMouseControl(float x, float y, bool mouseOver) const;
  // A press or double click: handled by an open value entry or the host's parameter menu, or
  // the control that takes it, captured until the release with its gesture begun.
  IControl* CapturePress(float x, float y, const IMouseMod& mod);
  void ForControlsWithParam(int paramIdx, const std::function<void(IControl&)>& func);
  void BeginGesture(IControl& control);
  void EndGesture(IControl& control);
  // Closes the value entry after an event it handled, applying its value on commit.
  void FinishValueEntry(bool commit);
  void CloseValueEntry();
  void Rescale();
  void PlaceCornerResizer();
  void DrawControl(IControl& control);
  // The w x h pixels at (x, y) of the image, at the image's own scale from dest's top left
  // corner, clipped to dest.
  void DrawImageRegion(const APIBitmap& image, const IRECT& dest, int x, int y, int w, int h,
                       const IBlend* pBlend);
  void PathRoundRect(const IRECT& bounds, float cornerRadius);
  void PathEllipse(const IRECT& bounds);
  // Selects the style's face and size; false for a font id never registered.
  bool SelectFont(cairo_t* cr, const IText& text) const;
  void SetSourceColor(const IColor& color, const IBlend* pBlend);
  void RecordMissing(const char* name);

  IGEditorDelegate& mDelegate;
  int mWidth;
  int mHeight;
  int mFPS;
  float mDrawScale;
  bool mLayoutOnResize = false;
  std::unique_ptr<IGraphicsBackend> mBackend;

  std::vector<std::unique_ptr<IControl>> mControls;
  std::unique_ptr<ICornerResizerControl> mCornerResizer;
  std::unique_ptr<IValueEntryControl> mValueEntry;
  std::vector<IRECT> mDirtyRegions;

  // The control that took the last press, until the release; its gesture is open when bound.
  IControl* mMouseCapture = nullptr;
  IControl* mMouseOver = nullptr;
  float mMouseX = 0.f;
  float mMouseY = 0.f;
  bool mCursorHidden = false;
  bool mCursorLocked = false;
  float mHiddenCursorX = 0.f;
  float mHiddenCursorY = 0.f;

  std::string mBundleID;
  std::string mSharedResourcesSubPath;
  std::vector<std::string> mResourcePaths;
  std::string mBundleResourcePath;
  EmbeddedResourceLookup mEmbeddedResources = nullptr;
  std::string mMissingResource;
  // The registered fonts by id.
  std::map<std::string, CairoFont> mFonts;

  // The frame's cairo context while DrawDirty runs, else nullptr.
  cairo_t* mCairo = nullptr;
  // A context on a one-pixel surface for measuring text outside frames.
  cairo_t* mMeasureCairo = nullptr;
};

// Makes the platform's graphics context for delegate (Linux: IGraphicsLinux). A plug-in whose
// configuration names a bundle (the VST3 build) gives the context that bundle identifier and its
// product name as the shared-resources sub-path; one without (the AAX build) gives neither. A
// plug-in whose module embeds its resources (the AAX build) gives the context that module's
// resources. Owned by the caller.
IGraphics* MakeGraphics(IGEditorDelegate& delegate, int width, int height, int fps, float scale);

} // namespace iplug::igraphics
