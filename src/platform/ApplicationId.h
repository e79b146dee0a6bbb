#pragma once

namespace qs {

// The program's reverse-DNS id: the name of its desktop entries, icon and metainfo, and the name
// the running program answers to in the session.
inline constexpr const char* kApplicationId = "org.quillstorm.Quillstorm";

} // namespace qs
