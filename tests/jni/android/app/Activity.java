package android.app;

import android.content.Intent;
import fake.Calls;

// Shaped like the engine's current activity: one instance, and the call that opens a chooser.
public class Activity {
    private static final Activity current = new Activity();

    public static Activity current() {
        Calls.add("Activity.current()");
        return current;
    }

    public void startActivity(Intent intent) {
        if (intent == null) throw new IllegalArgumentException("no intent to start");
        Calls.add("Activity.startActivity(" + intent + ")");
    }
}
