// The program's preferences: one object, made by whoever starts the program
// and never moved, whose fields every module reads and writes in place (the
// option rows of the views hold pointers to them). Each field is named after
// its registry value, dots becoming underscores. Load takes a stored value
// only when its type and size are right, with caps on the sizes that decide
// allocations; everything else gets its default, silently.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "app/preferences/PreferenceKey.h"
#include "app/preferences/PreferenceRecords.h"
#include "framework/core/base/String.h"
#include "framework/core/base/TimeSpan.h"
#include "framework/core/settings/SettingsSection.h"
#include "platform/types.h"

class FrameSettings : public SettingsSection {
 public:
  // A tool record above this size counts as absent.
  static constexpr uint32_t kMaxToolRecordBytes = 16u << 20;
  // A palette above this many entries counts as absent.
  static constexpr uint32_t kMaxPaletteEntries = 65536;
  static constexpr uint32_t kDefaultPaletteEntries = 256;
  // The commands a dropped layer or frame may run on the workspace.
  static constexpr uint32_t kDropNewBitmap = 17332;
  static constexpr uint32_t kDropNewAnimation = 17333;
  static constexpr uint32_t kDropMergedBitmap = 17334;
  static constexpr uint32_t kDropMergedAnimation = 17335;

  // Every field empty and the default palette built; Load sets the defaults.
  // The object becomes the one that Preferences() answers.
  FrameSettings();
  ~FrameSettings() override;
  FrameSettings(const FrameSettings&) = delete;
  FrameSettings& operator=(const FrameSettings&) = delete;

  int Load(const char* applicationKey) override;
  int Save(const char* applicationKey) override;

  // The 256 colours a palette without stored entries starts from.
  static const std::array<uint32_t, kDefaultPaletteEntries>& DefaultPalette();

  // The workspace's news display, not stored; Load sets 0, 1, 0.
  std::array<uint32_t, 3> newsDisplay{};

  // Frame\Startup
  uint32_t ShowFileAssociations{};  // 1 = offer the file associations at start-up; also makes the file-types page
                                    // preselect the types no other program handles
  uint32_t ShowSampleFile{};        // 1 = open the sample file at start-up
  String SampleFile;                // File name of the sample document
  uint32_t ShowFlashingNews{};      // Workspace news display switch

  // Frame\Display; the tool records are opaque to the preferences, held with
  // their sizes, and a size of 0 means none.
  uint32_t DrawToolSize{};       // Byte size of the stored DrawTool record; 0 = none stored
  uint32_t PixelFilterSize{};    // Byte size of the stored PixelFilter record; 0 = none
  uint32_t OutlineFilterSize{};  // Byte size of the stored OutlineFilter record; 0 = none
  uint32_t FillFilterSize{};     // Byte size of the stored FillFilter record; 0 = none
  uint32_t OutlineFilterNone{};  // 1 = the outline filter is set to "None"
  uint32_t FillFilterNone{};     // 1 = the fill filter is set to "None"
  ::WinState
      WinState{};  // Main window placement (the system's 44-byte window-placement record); all zero = none stored
  std::vector<uint8_t> DrawTool;     // Stored selection and parameters of the current drawing tool, written by the Tool
                                     // panel; size DrawToolSize
  std::vector<uint8_t> PixelFilter;  // Same for the brush (pixel filter); size PixelFilterSize
  std::vector<uint8_t> OutlineFilter;  // Same for the outline filter; size OutlineFilterSize
  std::vector<uint8_t> FillFilter;     // Same for the fill filter; size FillFilterSize
  int32_t CtlPal_SplitterPos{};  // Splitter position of the palette list's panel, -1 = default; kept, nothing reads it
  int32_t CtlColCl_SplitterPos{};  // Splitter position of the colour cylinder's panel; -1 = default
  int32_t CtlLayer_SplitterPos{};  // Splitter position of the layer list's panel; -1 = default
  uint32_t ImageWin_ZoomType{};    // Zoom and size of new windows: 0 automatic for large images, 1 fixed zoom and fixed
                                   // window size, 3 fixed zoom only
  RECT ImageWin_WinSize{};         // Fixed size of new windows (width = right - left, height = bottom - top)
  float ImageWin_Zoom{};           // Fixed zoom factor of new windows (1.0 = 100 %)
  float ImageWin_Dynamic_MaxZoom{};     // Largest zoom factor chosen automatically for a new window
  float ImageWin_ClientRatioX{};        // Largest share of the workspace width a new window takes
  float ImageWin_ClientRatioY{};        // Largest share of the workspace height a new window takes
  uint32_t Client_NoDragCreateSideX{};  // Kept; nothing reads it
  uint32_t Client_NoDragCreateSideY{};  // Kept; nothing reads it
  uint32_t ImageWin_Resize_ZoomIn{};    // 1 = resize the window after zooming in
  uint32_t ImageWin_Resize_ZoomOut{};   // 1 = resize the window after zooming out
  uint32_t ImageWin_Resize_Resize{};    // 1 = adjust the window size after an image size change
  uint32_t ImageWin_Resize_CalcZoom{};  // 1 = adjust the zoom factor after an image size change
  uint32_t AnmReelWin_Height{};         // Height of the reel pane of animation windows; kept, nothing reads it
  uint32_t CtlReel_ShowFrameName{};     // Reel items show the frame name
  uint32_t CtlReel_ShowFrameNum{};      // Reel items show the frame number
  uint32_t CtlReel_ShowFrameDelay{};    // Reel items show the frame delay
  RECT CtlReel_GenImageSize{};          // Thumbnail rectangle of reel items (width 100, height 100)
  float CtlReel_GenImagesBefore{};      // Thumbnails loaded ahead of the visible reel area, in reel widths
  float CtlReel_GenImagesAfter{};       // Thumbnails loaded behind the visible reel area, in reel widths
  uint32_t CtlReel_GenImagesAll{};      // 1 = always load and refresh all thumbnails
  uint32_t CtlReel_ScrollPlayback{};    // Reel follows playback (option item "&Scroll Playback")
  uint32_t CtlReel_BitmapThumbnails{};  // Reel shows thumbnails (option item "S&how Thumbnails")
  uint32_t CtlReel_DragScroll{};        // Reel scrolls while dragging (option item "S&croll While Drag")
  TimeSpan
      CtlReel_DropFramesWhilePlaying;  // Time threshold for dropping reel updates during playback (TimeSpan, 0.1 s)
  uint32_t CtlReel_CopyBetweenDifferentReels{};    // 1 = frames dragged to another document's reel are copied
  InsertOptions CtlReel_DragCopyFramesDefaults{};  // `InsertOptions` used for frames dropped on a reel
  uint32_t Ruler_Horz_Show{};                      // New windows show the horizontal ruler
  uint32_t Ruler_Vert_Show{};                      // New windows show the vertical ruler
  uint32_t View_Cursor_Show{};                     // New windows show the pixel cursor
  uint32_t View_SelectionGrab_Show{};              // Selection grab handles shown
  uint32_t View_Selection_Show{};                  // Selection outline shown
  uint32_t View_StatusBar_Show{};                  // New windows show the image status bar
  uint32_t View_Reel_Show{};                       // New animation windows show the reel
  uint32_t View_MultiFrameDraw{};                  // Drawing applies to all selected frames
  uint32_t View_Antialias{};                       // Antialiased drawing
  uint32_t View_SelectionAntialias{};              // Antialiased selections
  uint32_t View_EraserMode{};                      // Eraser mode
  uint32_t View_UseSelectionBrush{};               // Apply the brush to selections
  uint32_t View_AutoSelectLastDrawn{};             // Select the last drawn shape
  uint32_t View_EditChannelRed{};                  // Red channel editable
  uint32_t View_EditChannelGreen{};                // Green channel editable
  uint32_t View_EditChannelBlue{};                 // Blue channel editable
  uint32_t View_EditChannelAlpha{};                // Alpha channel editable
  uint32_t View_ViewChannelRed{};                  // New windows show the red channel
  uint32_t View_ViewChannelGreen{};                // New windows show the green channel
  uint32_t View_ViewChannelBlue{};                 // New windows show the blue channel
  uint32_t View_ViewChannelAlpha{};                // New windows show the alpha channel
  uint32_t RedrawDeferUpdate{};                    // 1 = large canvas repaints go to the render thread
  uint32_t DrBmpWin_PreciseMouseCursor{};          // Precise cross cursor on the canvas
  uint32_t
      DrBmpWin_HideMouseWhileDragging{};    // Hide the pointer while drawing (option item "&Hide mouse while dragging")
  uint32_t DrBmpWin_DragScroll{};           // Canvas scrolls while dragging (option item "&Scroll While Drag")
  uint32_t DrBmpWin_MouseAction_LButton{};  // Mouse-action code of the left button
  uint32_t DrBmpWin_MouseAction_MButton{};  // Mouse-action code of the middle button
  uint32_t DrBmpWin_MouseAction_RButton{};  // Mouse-action code of the right button
  PickColorTable DrBmpWin_PickColorTable{};    // Pick table used by a button whose action is 3
  ZoomActionTable DrBmpWin_ZoomActionTable{};  // Zoom table used by a button whose action is 4
  uint32_t DrBmpWin_StatusBar_InfoFlags{};  // Colour shown in the cursor status: 0 under the cursor, 1 under the mouse
                                            // (option items "Color under &cursor", "Color under &mouse")
  uint32_t DrBmpWin_Selection_ShowWhilePlaying{};  // Show the selection during playback
  PickColorTable Eyedropper_PickColorTable{};      // Pick table of the eyedropper tool
  uint32_t Eyedropper_ContextOnRightClick{};       // 1 = the eyedropper's right button opens the context menu ("Windows
                                                   // standard")
  PickColorTable CtlColCl_MouseAction{};           // Pick table of the colour cylinder
  uint32_t CtlColCl_ContextMenu{};                 // 1 = the colour cylinder's right button opens its context menu
  PickColorTable CtlPal_MouseAction{};             // Pick table of the palette list
  uint32_t CtlPal_ContextMenu{};                   // 1 = the palette list's right button opens its context menu
  ZoomActionTable ZoomTool_ZoomActionTable{};      // Zoom table of the zoom tool
  uint32_t ZoomTool_ContextOnRightClick{};         // 1 = the zoom tool's right button opens the context menu
  uint32_t Colors_Display_Type{};    // Colour value display: 1 RGBA, 3 HSLA (option items "&RGBA", "&HSLA")
  uint32_t Colors_Display_Format{};  // Channel number format: 0 8-bit decimal, 1 16-bit decimal, 2 8-bit hexadecimal, 3
                                     // 16-bit hexadecimal, 4 percent (option items "8-bit &Decimal" to "&Percent")
  uint32_t Colors_Display_LockToColorEditor{};  // Colour displays follow the Color Editor (option item "&Sync with
                                                // Color Editor")
  uint32_t Colors_Display_DecimalPlaces{};      // Decimal places of percent colour values
  uint32_t Time_Length_Display_Format{};        // Display of frame positions and lengths in the status strip: 4 frame
                                          // numbers, else a `TimeSpan::Format` style (0 hours:minutes:seconds, 1 with
                                          // milliseconds, 2 seconds, 3 milliseconds)
  uint32_t
      Time_Delay_Display_Format{};  // `TimeSpan::Format` style of frame delays: 3 milliseconds, 2 seconds, 1
                                    // hh:mm:ss.ms (option items "&Milliseconds", "&Seconds", "&Time (hh:mm:ss.ms)")
  uint32_t
      ExportFrames_MinFrameNumChars{};  // Minimum number of digits of the frame number in exported frame file names
  int32_t ImportFrames_WarningIfNumFrames{};      // Frame count from which importing frames asks first; -1 = never
  uint32_t Grid_Color{};                          // Grid line colour
  uint32_t FloatingSelection_Color1{};            // First outline colour of a selection without a mask
  uint32_t FloatingSelection_Color2{};            // Second outline colour of a selection without a mask
  uint32_t Selection_Color1{};                    // First outline colour of a selection with a mask
  uint32_t Selection_Color2{};                    // Second outline colour of a selection with a mask
  uint32_t Transparency_BlockWidth{};             // Width in pixels of a transparency checker block
  uint32_t Transparency_BlockHeight{};            // Height in pixels of a transparency checker block
  uint32_t Selection_Dragging_SelOnlyModifier{};  // Key mask: dragging moves the selection outline only (Alt)
  uint32_t Selection_Handles_Modifiers_Resize_NonProportion{};  // Key mask: resize handles ignore proportions (Ctrl)
  uint32_t Selection_Handles_Modifiers_Resize_AroundCenter{};   // Key mask: resize around the centre (Shift)
  uint32_t Selection_Handles_Modifiers_Rotate_Constrain{};      // Key mask: constrain rotation to steps (Shift)
  uint32_t Selection_Handles_Rotate_ConstrainAngle{};           // Rotation step in degrees when constrained
  uint32_t Selection_Handles_Modifiers_Skew_AroundCenter{};     // Key mask: skew around the centre (Shift)
  uint32_t Selection_Handles_CurrentDeformMode{};               // Handle mode: 0 stretch, 1 rotate and skew
  uint32_t Selection_Draw_Add{};                                // Key mask: a new selection adds (Shift)
  uint32_t Selection_Draw_Subtract{};                           // Key mask: a new selection subtracts (Ctrl)
  uint32_t Selection_HideMouseWhileDragging{};  // Hide the pointer while moving a selection (option item "&Hide mouse
                                                // while moving")
  uint32_t
      Selection_ShowOutline{};  // Show the outline while moving a selection (option item "&Show outline while moving")
  uint32_t Selection_AlwaysAdd{};  // New selections always add (option item "&Always add to selection")

  // Frame\App
  uint32_t Delay_FreeOldMemoryDelay{};   // Period in milliseconds of freeing thumbnail memory no longer needed
  uint32_t Delay_FreeOldMemory{};        // 1 = free thumbnail memory no longer needed, periodically
  String TemporaryFolder;                // Folder of swap and temporary files, ending in "/"
  uint32_t OverrideDefaultTempFolder{};  // 1 = use TemporaryFolder; 0 = the system's temporary path
  Color16 CurrentColor_Background{};     // Background colour; kept, nothing reads it
  Color16 CurrentColor_Fill{};           // Current fill colour
  Color16 CurrentColor_Outline{};        // Current outline colour
  uint32_t CurrentColor_Mode{};          // Selected current colour: 0 outline, 1 fill, 2 background
  uint32_t Undo_DeleteFilesStartup{};    // Delete old undo files at start-up
  uint32_t Undo_DeleteFilesExit{};       // Kept; nothing reads it
  uint32_t Undo_Enable{};                // Undo and redo enabled
  uint32_t Undo_Limited{};               // The undo history is limited to Undo.Levels
  uint32_t Undo_Levels{};                // Largest number of undo steps
  uint32_t Undo_KeepUndoAfterSave{};     // Keep the undo history after saving
  uint32_t Undo_ReloadAfterSave{};       // Reload the document after saving
  uint32_t Undo_SaveInSameDir{};         // Temporary save files go to the document's folder
  uint32_t Save_TransferImportParams{};  // Always save files with the default save options
  uint32_t DlgFile_RememberLastPath{};   // Each file dialog keeps its own current folder
  uint32_t Window_TitleFlags{};   // Additions to document window titles, bit mask; bit 0 appends "(Undo Disabled)" to
                                  // the title of a document whose undo is disabled (no other bit is used)
  RECT CtlPal_DeadArea{};         // Dead-area rectangle handed to the palette list's grid
  uint32_t CtlPal_MinHeight{};    // Kept; nothing reads it
  RECT CtlLayer_DeadArea{};       // Dead-area rectangle handed to the layer list's grid
  uint32_t CtlLayer_MinHeight{};  // Smallest height in pixels of the layer list
  uint32_t CtlPal_NumEntries{};   // Number of colours in CtlPal.Entries
  std::vector<uint32_t>
      CtlPal_Entries;               // Colours of the palette list, 32-bit 0xAARRGGBB each, loaded and saved here only
  uint32_t CtlPal_SortDirection{};  // Sort direction of the palette list
  SIZE CtlLayer_TTPreview{};        // Size (width, height) of the layer list's tooltip preview
  uint32_t CtlLayer_UpdateReelOnVisibility{};  // Kept; nothing reads it
  uint32_t CtlSwatch_ShowSplit{};              // Swatches show split colours (option item "S&how Split Colors")
  RECT CtlReel_DeadArea{};                     // Dead-area rectangle handed to the reel's grid
  SIZE CtlReel_TTPreview{};                    // Kept; nothing reads it
  uint32_t CtlColCl_MinHeight{};               // Smallest height in pixels of the colour cylinder
  RECT CtlColCl_DeadArea{};                    // Dead-area rectangle of the colour cylinder
  uint32_t CtlColCl_Mode{};                    // Colour cylinder mode 0 to 5
  uint32_t CtlColCl_Rotated{};                 // Colour cylinder rotated
  uint32_t CtlColCl_LowerMode{};               // Lower picker mode: 0 standard, 1 linear
  uint32_t Zoom_AroundCursor{};                // Zooming keeps the point under the cursor
  uint32_t LayerMan_CachingPercentage{};       // Share of memory in percent used for pixel caching
  uint32_t Progress_Status_HoldTime_File{};    // Milliseconds a file status text stays
  uint32_t Progress_Status_HoldTime_Tool{};    // Milliseconds a tool status text stays
  uint32_t Progress_Status_HoldTime_Undo{};    // Milliseconds an undo status text stays
  uint32_t Progress_Status_HoldTime_Redo{};    // Milliseconds a redo status text stays
  uint32_t Progress_Tool_WaitAsync{};  // Milliseconds a submitter waits before an operation goes on in the background
  uint32_t MaxNumLastFilters{};        // Length of the recent filter list
  uint32_t Drop_LayerToClient_Default{};      // Command run when a layer is dropped on the workspace
  uint32_t Drop_FrameToClient_Default{};      // Command run when a frame is dropped on the workspace
  uint32_t Zoom_ByPredeterminedZoomValues{};  // Zoom steps follow the fixed table of zoom levels
  uint32_t CountNumLastFilters{};             // Count kept with the recent filter list

  // Frame\Dialogs
  uint32_t DlgNew_NumLayersToCreate0{};  // Layers of a new document of the New dialog's first kind
  uint32_t DlgNew_NumLayersToCreate1{};  // Layers of a new document of the second kind

  // Frame\Online
  String WEB_HMHomePage;       // Web address of the maker's home page
  String WEB_Upgrades;         // Web address of the product updates page
  String WEB_Tutorials;        // Web address of the tutorials page
  String WEB_FAQ;              // Web address of the FAQ page
  String WEB_Support;          // Web address of the support page
  String EMAIL_Feedback;       // E-mail address for feedback
  String WEB_ProductNews;      // Web address of the product news page
  String WEB_CorvaneHomePage;  // Web address of the product's home page

  // Frame\File
  uint32_t IgnoreGamma{};  // Ignore gamma settings in PNG files

  // Frame20\OnionSkinning
  OnionSkinRecord OnionSkinning_Settings{};        // Onion-skinning record copied into every animation window
  RECT CtlSelection_DeadArea{};                    // Kept; nothing reads it
  SIZE CtlSelection_TTPreview{};                   // Kept; nothing reads it
  uint32_t CtlSelection_UpdateReelOnVisibility{};  // Kept; nothing reads it

 private:
  using Exchange = void (FrameSettings::*)(PreferenceKey&);
  void ExchangeKey(const char* applicationKey, const char* group, const char* name, PreferenceKey::Mode mode,
                   std::initializer_list<Exchange> exchanges, bool createForLoad = false);
  void ExchangeStartup(PreferenceKey& key);
  void ExchangeToolSizes(PreferenceKey& key);
  void ExchangeToolRecords(PreferenceKey& key);
  void ExchangeDisplay(PreferenceKey& key);
  void ExchangeApp(PreferenceKey& key);
  void ExchangePalette(PreferenceKey& key);
  void ExchangeDialogs(PreferenceKey& key);
  void ExchangeOnline(PreferenceKey& key);
  void ExchangeFile(PreferenceKey& key);
  void ExchangeOnionSkinning(PreferenceKey& key);
  void ApplyTemporaryFolderRule();
  void ApplyDropRule();
};

// The program's preferences object; only valid while one exists.
FrameSettings& Preferences();
