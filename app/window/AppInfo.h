// Texts that identify the application: its title and the contact details shown
// by the about command. Kept in one place so they are changed in one place.
#pragma once

namespace AppInfo {

/// The application's title: caption of the window and of plain message boxes.
inline constexpr char Title[] = "Karnova";

/// The name of the desktop entry and of the AppStream metadata, without
/// ".desktop": the desktop shows the window with the entry's name and icon.
inline constexpr char DesktopId[] = "org.karnova.Karnova";

/// Where the feedback message asks users to write.
inline constexpr char ContactEmail[] = "feedback@karnova.example";

/// The name that signs the feedback message.
inline constexpr char SignerName[] = "The Karnova developers";

/// The one-line legal notice of the about box.
inline constexpr char LegalNotice[] = "Copyright (C) 2026 The Karnova developers.";

} // namespace AppInfo
