.pragma library

// Size, date and duration texts shared by every page.

function bytesToSize(bytes) {
    var value = parseInt(bytes)
    if (!(value > 0))
        return "0 B"
    var k = 1024
    var sizes = ["B", "KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"]
    var i = Math.floor(Math.log(value) / Math.log(k))
    // Floating-point logarithms can land just below a whole power.
    if (i + 1 < sizes.length && value >= Math.pow(k, i + 1))
        i = i + 1
    if (i > 0 && value < Math.pow(k, i))
        i = i - 1
    if (i >= sizes.length)
        i = sizes.length - 1
    return (value / Math.pow(k, i)).toFixed(2) + " " + sizes[i]
}

function formatDateString(ms) {
    return new Date(ms).toDateString()
}

function formatZero(num, len) {
    if (len === undefined)
        len = 2
    var text = String(num)
    if (text.length >= len)
        return text
    return (Array(len).join("0") + text).slice(-len)
}

function formatTsToProgress(s) {
    var total = parseInt(s)
    if (isNaN(total))
        total = 0
    var hours = Math.floor(total / 3600)
    var minutes = Math.floor(total / 60) % 60
    var seconds = total % 60
    return formatZero(hours) + ":" + formatZero(minutes) + ":" + formatZero(seconds)
}

// Pattern letters: y year, M month, d day, h hour (24-hour), m minute,
// s second, q quarter, S milliseconds.
function formatDate(date, fmt) {
    var o = {
        "M+": date.getMonth() + 1,
        "d+": date.getDate(),
        "h+": date.getHours(),
        "m+": date.getMinutes(),
        "s+": date.getSeconds(),
        "q+": Math.floor((date.getMonth() + 3) / 3),
        "S": date.getMilliseconds()
    }
    var yearMatch = /(y+)/.exec(fmt)
    if (yearMatch)
        fmt = fmt.replace(yearMatch[1], String(date.getFullYear()).substr(4 - yearMatch[1].length))
    for (var k in o) {
        var match = new RegExp("(" + k + ")").exec(fmt)
        if (match) {
            var v = String(o[k])
            fmt = fmt.replace(match[1], match[1].length === 1 ? v : ("00" + v).substr(v.length))
        }
    }
    return fmt
}

function formatTimeString(ms, fmt) {
    if (fmt === undefined)
        fmt = "yyyy-MM-dd hh:mm"
    return formatDate(new Date(ms), fmt)
}
