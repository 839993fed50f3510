.pragma library

// A mainland mobile number: eleven digits, 1 first, the second and third from
// the ranges the operators use.
function isPhone(text) {
    return /^1(3[0-9]|4[01456879]|5[0-35-9]|6[2567]|7[0-8]|8[0-9]|9[0-35-9])\d{8}$/.test(text)
}

// An extraction code: none, or four letters and digits.
function isCode(text) {
    return text === "" || /^[0-9A-Za-z]{4}$/.test(text)
}
