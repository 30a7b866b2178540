<?xml version="1.0" encoding="UTF-8"?>
<!-- The demo scene: one of each kind of thing a scene can hold, built from the
     sample game's models, fonts, texts, motions and particle systems.
     Positions are in the 1024 x 768 logical screen, y upwards; "local" is the
     object's matrix row by row (x axis, y axis, z axis, translation). -->
<resources>
	<resource name="demo" type="scene_resource">
		<!-- A backdrop quad that fades in over one second. -->
		<geometry name="backdrop" model="sample_quad" motion="Appear" local="4 0 0 0 3 0 0 0 1 312 234 100">
			<add_motion name="appear" first="0" last="1" length="1"/>
		</geometry>

		<!-- A crate that slides to the right and back, looping. -->
		<geometry name="crate" model="sample_three_materials" motion="sample_slide" local="1 0 0 0 1 0 0 0 1 120 380 50">
			<add_motion name="slide" first="0" last="3" length="3" loop="true"/>
		</geometry>

		<!-- A breathing morph model, and a chain turning about z. -->
		<geometry name="breather" model="sample_morph" local="1 0 0 0 1 0 0 0 1 700 420 50">
			<animation name="breathe"/>
		</geometry>
		<geometry name="chain" model="sample_chain" motion="sample_turn" local="1 0 0 0 1 0 0 0 1 820 250 50">
			<add_motion name="turn" first="0" last="4" length="8" loop="1"/>
		</geometry>

		<!-- A title in a framed panel; the text comes from the game's texts. -->
		<text name="title" model="sample_text_frame" text_id="game_title" font_id="4" alignment="cc"
		      local="1 0 0 0 1 0 0 0 1 312 620 10">
			<add_motion name="appear" first="0" last="1" length="0.5"/>
		</text>

		<!-- Sparks over a fountain; the burst waits hidden until it is shown. -->
		<psystem name="fountain" model="sample_fountain" local="1 0 0 0 1 0 0 0 1 512 120 20">
			<animation name="play"/>
		</psystem>
		<psystem name="burst" model="sample_burst" visible="0" local="1 0 0 0 1 0 0 0 1 512 400 20">
			<animation name="once" speed="1.5"/>
		</psystem>

		<!-- A group holding a glowing badge that fades in and out, disabled
		     so that it never takes a click. -->
		<object name="corner" enable="0" local="1 0 0 0 1 0 0 0 1 40 40 0">
			<geometry name="glow" model="sample_glow" motion="sample_fade">
				<add_motion name="pulse" first="0" last="2" length="2" loop="true"/>
			</geometry>
		</object>
	</resource>
</resources>
