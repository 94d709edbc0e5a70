// SPDX-License-Identifier: MIT
#pragma once
// Small text helpers the window's handlers use, and the system's settings folders.
// Texts are 8-bit strings; widths and counts are characters (bytes).

#include <cstdint>
#include <string>
#include <string_view>

std::string CompletaCaracter(std::string_view texto, char preenchimento, int32_t largura);
std::string CompletaEspacos(std::string_view texto, int32_t largura);
std::string Direita(std::string_view texto, int32_t quantidade);
std::string CentralizaCaracter(std::string_view texto, char preenchimento, int32_t largura);
std::string Centraliza(std::string_view texto, int32_t largura);

// The two folders searched for settings after the executable's own.
std::string DiretorioSistema();
std::string DiretorioWindows();
