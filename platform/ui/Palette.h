#pragma once
// The designed colours of both programs' windows, one name for each value,
// written as Visual-Basic colours &H00BBGGRR& (Twips.h: vbColor,
// setBackColor).  Quillmere's windows take them through windows/Look.h,
// Setup's pages through setup/WizardPage.h.

#include <QtGlobal>

namespace quill::palette {

/// Quillmere's window background; the face of Setup's buttons.
constexpr quint32 kWindowBack = 0x009CABA5u;
/// Quillmere's entry boxes and lists.
constexpr quint32 kEntryBack = 0x00DFF8F9u;
/// The background of Setup's pages and of its folder chooser.
constexpr quint32 kPageBack = 0x00D1D8D6u;
/// The dark band that holds the buttons, and Quillmere's frames.
constexpr quint32 kBand = 0x004F5B56u;
/// The rule above the band; Quillmere's number frames.
constexpr quint32 kRule = 0x00404040u;
constexpr quint32 kWhite = 0x00FFFFFFu;
/// The system's tooltip background.
constexpr quint32 kTooltipBack = 0x80000018u;

}  // namespace quill::palette
