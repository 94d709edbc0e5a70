// SPDX-License-Identifier: MIT
#pragma once
// The paper a printer makes of a job's bytes, drawn by the same renderer as the virtual
// printer, without a printer: for a preview of what a job would print.

#include "tools/virtual-printer/paper/PaperRenderer.h"

#include <QImage>

#include <string>
#include <string_view>

namespace vaskor::vp {

// The tallest preview, in dots of paper (about 8 m at 203 dpi): the receipts past it are
// left out, as a preview of 10 copies of a long receipt needs only the first few.
inline constexpr int kTallestPreview = 65536;

// Every receipt the bytes print, one below the other as they leave the printer, each with
// its cut; the paper left in the printer after the last cut too, when anything is on it.
QImage PrintedPaper(std::string_view bytes, int paperWidth, const PrinterModel& model);

// The same as a PNG file, for a program without a Qt application of its own (the print
// service, the terminal tool): one is made on Qt's offscreen platform the first time, which
// needs no display. The printer plays the profile when it knows it, else it draws what it can
// of every command (a [Perfil:NAME] of a settings file). One at a time, from any thread.
std::string PreviewPng(std::string_view bytes, int paperWidth, std::string_view profile);

} // namespace vaskor::vp
