package android.content;

import fake.Calls;

// Shaped like Android's Intent for the calls a share makes: the same constants, the same
// signatures (and a look-alike overload), each call written to the log.
public class Intent {
    public static final String ACTION_SEND = "android.intent.action.SEND";
    public static final String EXTRA_SUBJECT = "android.intent.extra.SUBJECT";
    public static final String EXTRA_TEXT = "android.intent.extra.TEXT";

    private static int made;
    private final int id;

    public Intent() {
        id = ++made;
        Calls.add("new " + this);
    }

    private Intent(boolean quiet) {
        id = ++made;
    }

    public Intent setAction(String action) {
        Calls.add(this + ".setAction(" + action + ")");
        return this;
    }

    public Intent setType(String type) {
        Calls.add(this + ".setType(" + type + ")");
        return this;
    }

    public Intent putExtra(String name, String value) {
        Calls.add(this + ".putExtra(" + name + ", " + value + ")");
        return this;
    }

    public Intent putExtra(String name, int value) {
        Calls.add(this + ".putExtra(" + name + ", int " + value + ")");
        return this;
    }

    public static Intent createChooser(Intent target, CharSequence title) {
        Intent chooser = new Intent(true);
        Calls.add("Intent.createChooser(" + target + ", " + title + ") = " + chooser);
        return chooser;
    }

    @Override
    public String toString() {
        return "Intent#" + id;
    }
}
