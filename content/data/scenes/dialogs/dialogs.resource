<?xml version="1.0" encoding="UTF-8"?>
<!-- The conversations' speakers and their skip button. A speaker is named
     like the speaker of its lines in "strings"; its form plays "move_in",
     "dialogue_start", "dialogue_stop" and "move_out" on every object that
     has them: the portrait slides in from its side, stays while it speaks
     and slides out; the bubble above it fades in with the line and out when
     the other one speaks. The line goes to "cloud/text". -->
<resources>
	<resource name="heroine" type="scene_resource">
		<geometry name="body" model="speaker_heroine" motion="speaker_slide_left" local="1 0 0 0 1 0 0 0 1 -240 90 0">
			<add_motion name="move_in" first="0" last="1" length="0.4"/>
			<add_motion name="dialogue_start" first="1" last="2" length="0.2"/>
			<add_motion name="dialogue_stop" first="1" last="2" length="0.2"/>
			<add_motion name="move_out" first="2" last="3" length="0.4"/>
		</geometry>
		<!-- The bubble stands beside the body, where the body stops to speak: it is
		     clear while the body moves. -->
		<geometry name="cloud" model="speaker_bubble_left" motion="speaker_bubble_left" local="1 0 0 0 1 0 0 0 1 144 360 -1">
			<add_motion name="move_in" first="0" last="1" length="0.4"/>
			<add_motion name="dialogue_start" first="1" last="2" length="0.2"/>
			<add_motion name="dialogue_stop" first="2" last="3" length="0.2"/>
			<add_motion name="move_out" first="3" last="4" length="0.4"/>
			<text name="text" model="speaker_text_area" font_id="2" alignment="cc" local="1 0 0 0 1 0 0 0 1 30 45 -1"/>
		</geometry>
	</resource>
	<resource name="parrot" type="scene_resource">
		<geometry name="body" model="speaker_parrot" motion="speaker_slide_right" local="1 0 0 0 1 0 0 0 1 1040 90 0">
			<add_motion name="move_in" first="0" last="1" length="0.4"/>
			<add_motion name="dialogue_start" first="1" last="2" length="0.2"/>
			<add_motion name="dialogue_stop" first="1" last="2" length="0.2"/>
			<add_motion name="move_out" first="2" last="3" length="0.4"/>
		</geometry>
		<!-- The bubble stands beside the body, where the body stops to speak: it is
		     clear while the body moves. -->
		<geometry name="cloud" model="speaker_bubble_right" motion="speaker_bubble_right" local="1 0 0 0 1 0 0 0 1 440 360 -1">
			<add_motion name="move_in" first="0" last="1" length="0.4"/>
			<add_motion name="dialogue_start" first="1" last="2" length="0.2"/>
			<add_motion name="dialogue_stop" first="2" last="3" length="0.2"/>
			<add_motion name="move_out" first="3" last="4" length="0.4"/>
			<text name="text" model="speaker_text_area" font_id="2" alignment="cc" local="1 0 0 0 1 0 0 0 1 30 45 -1"/>
		</geometry>
	</resource>
	<!-- The skip button at the top right, in the game's one button look; it is
	     the scene's top object, so it lands at "skip/skip" under the form. -->
	<resource name="skip_button" type="scene_resource">
		<button name="skip" model="minigame_skip" local="1 0 0 0 1 0 0 0 1 860 700 -5"/>
	</resource>
</resources>
