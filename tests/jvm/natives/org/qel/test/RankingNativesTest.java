package org.qel.test;

import static org.qel.test.HostedGame.*;

import java.nio.file.Files;
import java.nio.file.Path;
import org.qel.desktop.DesktopEngine;
import org.qel.desktop.DesktopGame;
import org.qel.engine.EngineBridge;
import org.qel.host.HostRecorder;
import org.qel.host.RankingActivity;

/**
 * The ranking activity's natives through a real JVM on a new installation (an empty writable
 * directory): the score and rank natives with no surface (they need none), then initTileMap on a
 * launched application with a 720 x 1280 headless surface. Arguments: libgame.so, the test
 * library, the built assets, the checked-in assets.
 */
public final class RankingNativesTest {
    public static void main(String[] args) throws Exception {
        load(args);
        Path writable = Files.createTempDirectory("ranking-natives");
        EngineBridge.setWritablePath(writable.toString());
        String thisWeek = "_week_" + NativesProbe.weekKey(0);
        String lastWeek = "_week_" + NativesProbe.weekKey(-1);

        Check.run("the first native starts the game data, which drops last week's score", () -> {
            setSettingInt(lastWeek, 900);
            Check.isTrue(hasSetting(lastWeek), "last week's score stored");
            Check.equal(0, RankingActivity.worldRank(), "world rank of a new installation");
            Check.isTrue(!hasSetting(lastWeek), "last week's score deleted before the answer");
        });

        Check.run("a new installation answers 0 everywhere", () -> {
            Check.equal(0, RankingActivity.weekRank(), "week rank");
            Check.equal(0, RankingActivity.worldRank(), "world rank");
            Check.equal(0, RankingActivity.friendRank(), "friend rank");
            Check.equal(0, RankingActivity.weekScore(), "week score");
            Check.equal(0, RankingActivity.worldScore(), "world score");
        });

        Check.run("fristScore adds once: 500 then 700 adds 500", () -> {
            RankingActivity.fristScore(500);
            Check.isTrue(settingBool("oldUserAddThis"), "carry-over remembered");
            Check.equal(500, RankingActivity.weekScore(), "week score");
            Check.equal(500, RankingActivity.worldScore(), "all-time score");
            Check.equal(500, settingInt(thisWeek, -1), "this week's entry");
            RankingActivity.fristScore(700);
            Check.equal(500, RankingActivity.weekScore(), "week score unchanged");
            Check.equal(500, settingInt("_All_", -1), "all-time unchanged");
        });

        Check.run("ranks and scores the leaderboard stored are read back", () -> {
            setSettingInt("_week_rank_", 7);
            setSettingInt("_world_rank_", 1234);
            setSettingInt("_friend_rank_", 3);
            Check.equal(7, RankingActivity.weekRank(), "week rank");
            Check.equal(1234, RankingActivity.worldRank(), "world rank");
            Check.equal(3, RankingActivity.friendRank(), "friend rank");
        });

        Check.run("initTileMap opens the ranking scene, which shows a signed-out player the login form", () -> {
            EngineBridge.setAssetsPath(args[3]);
            DesktopGame.addAssetsSearchPath(args[2]);
            int[] attrs = EngineBridge.glContextAttrs();
            Check.isTrue(DesktopEngine.createHeadlessSurface(720, 1280, attrs) && EngineBridge.surfaceCreated(720, 1280),
                    "launch on a headless surface");
            steps(1);
            HostRecorder.reset();
            RankingActivity.initTileMap();
            Check.isTrue(NativesProbe.rankSceneHeld(), "rankScene set at once");
            Check.isTrue(!NativesProbe.rankSceneRunning(), "not running before the next frame");
            Check.equal("lb_login", NativesProbe.popUps(), "the login form");
            Check.equal(1, HostRecorder.callsTo("isLogin").size(), "the host was asked once");
            steps(1);
            Check.isTrue(NativesProbe.rankSceneRunning(), "running from the next frame");
            Check.equal("RankScene", engineState().get("scene"), "the engine's running scene");
        });

        Check.run("a second initTileMap replaces the scene; the first one's destruction leaves the global alone", () -> {
            RankingActivity.initTileMap();
            steps(2);
            Check.isTrue(NativesProbe.rankSceneRunning(), "the newer scene is held and running");
        });

        DesktopEngine.destroySurface();
        Check.finish();
    }
}
