# Sourced by the benchmarks that start a program under the browser
# environment: `url=$(webenv_address <its output file>)` waits until the
# program has printed its address (up to 30 s) and gives it; it fails,
# saying so, when the program prints none.
webenv_address() {
    local url=""
    for _ in $(seq 300); do
        url=$(grep -o 'http://127\.0\.0\.1:[0-9]*/[0-9a-f]*/' "$1" | head -1 || true)
        [ -n "$url" ] && { echo "$url"; return 0; }
        sleep 0.1
    done
    echo "the program printed no address" >&2
    return 1
}
