#pragma once

// The identifiers of the library Sevlit, its classes, interfaces, event interfaces and its
// enumeration. They are fixed for good: hosts record them when they are built and look for them
// again at every start. Never change one, never reuse one.
//
// Only strings here, so that a host may include this file without the library's code.

namespace sevlit::ids {

// Type library "Sevlit" 1.0.
inline constexpr char16_t Library[] = u"{59C538B5-A635-4FA6-9B50-5312BC8BD7FC}";

// Controls: class, default interface, event interface.
inline constexpr char16_t IndClass[] = u"{5B5DF3E5-97F5-4A68-9958-5AB72FCDD6B4}";
inline constexpr char16_t IndInterface[] = u"{D040A98F-207B-40D4-882D-CFFD92E00CE9}";
inline constexpr char16_t IndEvents[] = u"{1D1865A7-DC98-4FCA-BE71-A8C4483BC171}";

inline constexpr char16_t NumClass[] = u"{4B2BA7FA-A8FB-48AD-A30B-5EBB5732FC48}";
inline constexpr char16_t NumInterface[] = u"{50D25B5E-B239-41A0-AE7D-6B33C53B3EC5}";
inline constexpr char16_t NumEvents[] = u"{C248FB79-1692-4651-9C6C-A1EB6BB792EA}";

inline constexpr char16_t PunctClass[] = u"{531AA60B-043F-47CF-B88A-6BAC0202122B}";
inline constexpr char16_t PunctInterface[] = u"{280E8034-F42C-43A8-8FDB-A04AE24AFF34}";
inline constexpr char16_t PunctEvents[] = u"{F3B4B806-2232-47B6-8ABE-D6DF5689801D}";

inline constexpr char16_t SecClass[] = u"{734C6436-AA05-4F65-9452-EC416ADA5487}";
inline constexpr char16_t SecInterface[] = u"{41C35027-A8D5-45BD-8017-91796D5AD718}";
inline constexpr char16_t SecEvents[] = u"{5D19695E-0281-46B5-95B8-5C4884EBB9A1}";

// Property pages: class, interface.
inline constexpr char16_t IndPageClass[] = u"{AFF855BA-FBF2-4B8E-9EA5-389204EEAA81}"; // Индикатор
inline constexpr char16_t IndPageInterface[] = u"{EA260412-DAA7-48F7-9790-09BEE9D44F70}";
inline constexpr char16_t NumPageClass[] = u"{6E435CD0-78A3-4043-A59F-26413E6E09B4}"; // Число
inline constexpr char16_t NumPageInterface[] = u"{F70F3A57-D2FB-43C0-BF1E-92CA8E58A297}";
inline constexpr char16_t PunctPageClass[] =
    u"{263F8759-8A40-4F53-B479-EEA2A5F6A9E7}"; // Пунктуация
inline constexpr char16_t PunctPageInterface[] = u"{52B3DAA5-061E-40AD-8FC9-A08BE703810A}";
inline constexpr char16_t SecPageClass[] = u"{084F1106-67FE-4B52-AB55-12D6BF1783B5}"; // Секундомер
inline constexpr char16_t SecPageInterface[] = u"{991E47B1-4FFB-46C6-A691-AAF326D9ABF3}";

// Enumeration constTraffic.
inline constexpr char16_t TrafficEnum[] = u"{7C2EBC10-573C-4FAD-B40D-B7D7432C0616}";

} // namespace sevlit::ids
