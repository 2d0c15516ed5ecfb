#pragma once

// The numbers of interface texts that more than one part of Keyloft shows.
namespace Msg {

inline constexpr int Quit = 10;
inline constexpr int New = 11;
inline constexpr int Save = 12;
inline constexpr int Cancel = 13;
inline constexpr int Delete = 14;
inline constexpr int Ok = 15;
inline constexpr int Yes = 16;
inline constexpr int No = 17;
inline constexpr int Password = 70;
inline constexpr int MapNotSaved = 170;
// A password box's button while the password is checked or made ready for storing.
inline constexpr int PasswordChecking = 310;
inline constexpr int PasswordSaving = 311;

} // namespace Msg
