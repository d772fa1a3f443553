package fake;

// What the shaped Android classes were asked to do, one line per call, in order.
public final class Calls {
    private static final StringBuilder log = new StringBuilder();

    public static synchronized void add(String line) {
        log.append(line).append('\n');
    }

    public static synchronized String take() {
        String all = log.toString();
        log.setLength(0);
        return all;
    }
}
