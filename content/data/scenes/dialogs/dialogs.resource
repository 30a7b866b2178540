<?xml version="1.0" encoding="UTF-8"?>
<!-- The conversations' speakers and their skip button. A speaker is named
     like the speaker of its lines in "strings" ("heroine" for the remarks
     on a wrong click, and each room's own pair below); its form plays "move_in",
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
	<!-- Each room's own staging of its talks (its group of "strings" names
	     these speakers): smaller portraits (0.56 of their size) and bubbles
	     placed where they cover neither Pip on his perch nor what the talk is
	     about nor the panel; tools/contentgen/GenDialogs.cpp writes their
	     places into the motions named after the room. -->
	<resource name="heroine_location1" type="scene_resource">
		<geometry name="body" model="speaker_heroine" motion="speaker_slide_location1_heroine" local="0.56 0 0 0 0.56 0 0 0 1 -140 618 0">
			<add_motion name="move_in" first="0" last="1" length="0.4"/>
			<add_motion name="dialogue_start" first="1" last="2" length="0.2"/>
			<add_motion name="dialogue_stop" first="1" last="2" length="0.2"/>
			<add_motion name="move_out" first="2" last="3" length="0.4"/>
		</geometry>
		<geometry name="cloud" model="speaker_bubble_small_left" motion="speaker_bubble_location1_heroine" local="1 0 0 0 1 0 0 0 1 325 618 -1">
			<add_motion name="move_in" first="0" last="1" length="0.4"/>
			<add_motion name="dialogue_start" first="1" last="2" length="0.2"/>
			<add_motion name="dialogue_stop" first="2" last="3" length="0.2"/>
			<add_motion name="move_out" first="3" last="4" length="0.4"/>
			<text name="text" model="speaker_text_area_small" font_id="2" alignment="cc" local="1 0 0 0 1 0 0 0 1 25 36 -1"/>
		</geometry>
	</resource>
	<resource name="parrot_location1" type="scene_resource">
		<geometry name="body" model="speaker_parrot" motion="speaker_slide_location1_parrot" local="0.56 0 0 0 0.56 0 0 0 1 1040 618 0">
			<add_motion name="move_in" first="0" last="1" length="0.4"/>
			<add_motion name="dialogue_start" first="1" last="2" length="0.2"/>
			<add_motion name="dialogue_stop" first="1" last="2" length="0.2"/>
			<add_motion name="move_out" first="2" last="3" length="0.4"/>
		</geometry>
		<geometry name="cloud" model="speaker_bubble_small_right" motion="speaker_bubble_location1_parrot" local="1 0 0 0 1 0 0 0 1 325 618 -1">
			<add_motion name="move_in" first="0" last="1" length="0.4"/>
			<add_motion name="dialogue_start" first="1" last="2" length="0.2"/>
			<add_motion name="dialogue_stop" first="2" last="3" length="0.2"/>
			<add_motion name="move_out" first="3" last="4" length="0.4"/>
			<text name="text" model="speaker_text_area_small" font_id="2" alignment="cc" local="1 0 0 0 1 0 0 0 1 25 36 -1"/>
		</geometry>
	</resource>
	<resource name="heroine_location2" type="scene_resource">
		<geometry name="body" model="speaker_heroine" motion="speaker_slide_location2_heroine" local="0.56 0 0 0 0.56 0 0 0 1 -140 403 0">
			<add_motion name="move_in" first="0" last="1" length="0.4"/>
			<add_motion name="dialogue_start" first="1" last="2" length="0.2"/>
			<add_motion name="dialogue_stop" first="1" last="2" length="0.2"/>
			<add_motion name="move_out" first="2" last="3" length="0.4"/>
		</geometry>
		<geometry name="cloud" model="speaker_bubble_small_left" motion="speaker_bubble_location2_heroine" local="1 0 0 0 1 0 0 0 1 520 553 -1">
			<add_motion name="move_in" first="0" last="1" length="0.4"/>
			<add_motion name="dialogue_start" first="1" last="2" length="0.2"/>
			<add_motion name="dialogue_stop" first="2" last="3" length="0.2"/>
			<add_motion name="move_out" first="3" last="4" length="0.4"/>
			<text name="text" model="speaker_text_area_small" font_id="2" alignment="cc" local="1 0 0 0 1 0 0 0 1 25 36 -1"/>
		</geometry>
	</resource>
	<resource name="parrot_location2" type="scene_resource">
		<geometry name="body" model="speaker_parrot" motion="speaker_slide_location2_parrot" local="0.56 0 0 0 0.56 0 0 0 1 1040 403 0">
			<add_motion name="move_in" first="0" last="1" length="0.4"/>
			<add_motion name="dialogue_start" first="1" last="2" length="0.2"/>
			<add_motion name="dialogue_stop" first="1" last="2" length="0.2"/>
			<add_motion name="move_out" first="2" last="3" length="0.4"/>
		</geometry>
		<geometry name="cloud" model="speaker_bubble_small_right" motion="speaker_bubble_location2_parrot" local="1 0 0 0 1 0 0 0 1 520 553 -1">
			<add_motion name="move_in" first="0" last="1" length="0.4"/>
			<add_motion name="dialogue_start" first="1" last="2" length="0.2"/>
			<add_motion name="dialogue_stop" first="2" last="3" length="0.2"/>
			<add_motion name="move_out" first="3" last="4" length="0.4"/>
			<text name="text" model="speaker_text_area_small" font_id="2" alignment="cc" local="1 0 0 0 1 0 0 0 1 25 36 -1"/>
		</geometry>
	</resource>
	<resource name="heroine_location3" type="scene_resource">
		<geometry name="body" model="speaker_heroine" motion="speaker_slide_location3_heroine" local="0.56 0 0 0 0.56 0 0 0 1 1040 403 0">
			<add_motion name="move_in" first="0" last="1" length="0.4"/>
			<add_motion name="dialogue_start" first="1" last="2" length="0.2"/>
			<add_motion name="dialogue_stop" first="1" last="2" length="0.2"/>
			<add_motion name="move_out" first="2" last="3" length="0.4"/>
		</geometry>
		<geometry name="cloud" model="speaker_bubble_small_right" motion="speaker_bubble_location3_heroine" local="1 0 0 0 1 0 0 0 1 252 403 -1">
			<add_motion name="move_in" first="0" last="1" length="0.4"/>
			<add_motion name="dialogue_start" first="1" last="2" length="0.2"/>
			<add_motion name="dialogue_stop" first="2" last="3" length="0.2"/>
			<add_motion name="move_out" first="3" last="4" length="0.4"/>
			<text name="text" model="speaker_text_area_small" font_id="2" alignment="cc" local="1 0 0 0 1 0 0 0 1 25 36 -1"/>
		</geometry>
	</resource>
	<resource name="parrot_location3" type="scene_resource">
		<geometry name="body" model="speaker_parrot" motion="speaker_slide_location3_parrot" local="0.56 0 0 0 0.56 0 0 0 1 1040 403 0">
			<add_motion name="move_in" first="0" last="1" length="0.4"/>
			<add_motion name="dialogue_start" first="1" last="2" length="0.2"/>
			<add_motion name="dialogue_stop" first="1" last="2" length="0.2"/>
			<add_motion name="move_out" first="2" last="3" length="0.4"/>
		</geometry>
		<geometry name="cloud" model="speaker_bubble_small_right" motion="speaker_bubble_location3_parrot" local="1 0 0 0 1 0 0 0 1 252 403 -1">
			<add_motion name="move_in" first="0" last="1" length="0.4"/>
			<add_motion name="dialogue_start" first="1" last="2" length="0.2"/>
			<add_motion name="dialogue_stop" first="2" last="3" length="0.2"/>
			<add_motion name="move_out" first="3" last="4" length="0.4"/>
			<text name="text" model="speaker_text_area_small" font_id="2" alignment="cc" local="1 0 0 0 1 0 0 0 1 25 36 -1"/>
		</geometry>
	</resource>
	<resource name="heroine_location4" type="scene_resource">
		<geometry name="body" model="speaker_heroine" motion="speaker_slide_location4_heroine" local="0.56 0 0 0 0.56 0 0 0 1 -140 622 0">
			<add_motion name="move_in" first="0" last="1" length="0.4"/>
			<add_motion name="dialogue_start" first="1" last="2" length="0.2"/>
			<add_motion name="dialogue_stop" first="1" last="2" length="0.2"/>
			<add_motion name="move_out" first="2" last="3" length="0.4"/>
		</geometry>
		<geometry name="cloud" model="speaker_bubble_small_left" motion="speaker_bubble_location4_heroine" local="1 0 0 0 1 0 0 0 1 132 622 -1">
			<add_motion name="move_in" first="0" last="1" length="0.4"/>
			<add_motion name="dialogue_start" first="1" last="2" length="0.2"/>
			<add_motion name="dialogue_stop" first="2" last="3" length="0.2"/>
			<add_motion name="move_out" first="3" last="4" length="0.4"/>
			<text name="text" model="speaker_text_area_small" font_id="2" alignment="cc" local="1 0 0 0 1 0 0 0 1 25 36 -1"/>
		</geometry>
	</resource>
	<resource name="parrot_location4" type="scene_resource">
		<geometry name="body" model="speaker_parrot" motion="speaker_slide_location4_parrot" local="0.56 0 0 0 0.56 0 0 0 1 1040 622 0">
			<add_motion name="move_in" first="0" last="1" length="0.4"/>
			<add_motion name="dialogue_start" first="1" last="2" length="0.2"/>
			<add_motion name="dialogue_stop" first="1" last="2" length="0.2"/>
			<add_motion name="move_out" first="2" last="3" length="0.4"/>
		</geometry>
		<geometry name="cloud" model="speaker_bubble_small_right" motion="speaker_bubble_location4_parrot" local="1 0 0 0 1 0 0 0 1 132 622 -1">
			<add_motion name="move_in" first="0" last="1" length="0.4"/>
			<add_motion name="dialogue_start" first="1" last="2" length="0.2"/>
			<add_motion name="dialogue_stop" first="2" last="3" length="0.2"/>
			<add_motion name="move_out" first="3" last="4" length="0.4"/>
			<text name="text" model="speaker_text_area_small" font_id="2" alignment="cc" local="1 0 0 0 1 0 0 0 1 25 36 -1"/>
		</geometry>
	</resource>
	<resource name="heroine_location5" type="scene_resource">
		<geometry name="body" model="speaker_heroine" motion="speaker_slide_location5_heroine" local="0.56 0 0 0 0.56 0 0 0 1 -140 476 0">
			<add_motion name="move_in" first="0" last="1" length="0.4"/>
			<add_motion name="dialogue_start" first="1" last="2" length="0.2"/>
			<add_motion name="dialogue_stop" first="1" last="2" length="0.2"/>
			<add_motion name="move_out" first="2" last="3" length="0.4"/>
		</geometry>
		<geometry name="cloud" model="speaker_bubble_small_left" motion="speaker_bubble_location5_heroine" local="1 0 0 0 1 0 0 0 1 228 622 -1">
			<add_motion name="move_in" first="0" last="1" length="0.4"/>
			<add_motion name="dialogue_start" first="1" last="2" length="0.2"/>
			<add_motion name="dialogue_stop" first="2" last="3" length="0.2"/>
			<add_motion name="move_out" first="3" last="4" length="0.4"/>
			<text name="text" model="speaker_text_area_small" font_id="2" alignment="cc" local="1 0 0 0 1 0 0 0 1 25 36 -1"/>
		</geometry>
	</resource>
	<resource name="parrot_location5" type="scene_resource">
		<geometry name="body" model="speaker_parrot" motion="speaker_slide_location5_parrot" local="0.56 0 0 0 0.56 0 0 0 1 1040 476 0">
			<add_motion name="move_in" first="0" last="1" length="0.4"/>
			<add_motion name="dialogue_start" first="1" last="2" length="0.2"/>
			<add_motion name="dialogue_stop" first="1" last="2" length="0.2"/>
			<add_motion name="move_out" first="2" last="3" length="0.4"/>
		</geometry>
		<geometry name="cloud" model="speaker_bubble_small_right" motion="speaker_bubble_location5_parrot" local="1 0 0 0 1 0 0 0 1 228 622 -1">
			<add_motion name="move_in" first="0" last="1" length="0.4"/>
			<add_motion name="dialogue_start" first="1" last="2" length="0.2"/>
			<add_motion name="dialogue_stop" first="2" last="3" length="0.2"/>
			<add_motion name="move_out" first="3" last="4" length="0.4"/>
			<text name="text" model="speaker_text_area_small" font_id="2" alignment="cc" local="1 0 0 0 1 0 0 0 1 25 36 -1"/>
		</geometry>
	</resource>
	<!-- The skip button at the top right, in the game's one button look; it is
	     the scene's top object, so it lands at "skip/skip" under the form. -->
	<resource name="skip_button" type="scene_resource">
		<button name="skip" model="minigame_skip" local="1 0 0 0 1 0 0 0 1 860 700 -5"/>
	</resource>
</resources>
